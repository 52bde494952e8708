// Operation names bound to the button and display enumerations, and the outline geometry of
// a highlight square.
#include "slot/rules/records.h"

namespace sundral {

std::string_view ButtonOperationName(ButtonFunction type) { return EnumName(type); }

std::string DisplayUpdateOperationName(DisplayFunction type) {
    return "Update" + std::string(EnumName(type));
}

std::array<SquareEdge, 4> SquareEdgePoints(float width, float height, float stroke) {
    const float hx = width / 2, hy = height / 2, hw = stroke / 2;
    return {{
        {{hx + hw, hy, 0}, {-hx - hw, hy, 0}},     // top
        {{-hx, hy + hw, 0}, {-hx, -hy - hw, 0}},   // left
        {{-hx - hw, -hy, 0}, {hx + hw, -hy, 0}},   // bottom
        {{hx, -hy - hw, 0}, {hx, hy + hw, 0}},     // right
    }};
}

}  // namespace sundral
