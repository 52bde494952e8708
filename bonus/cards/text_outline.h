// An outline behind a 3D text label, drawn as eight copies of the label in the outline colour,
// each moved a few screen pixels in one of eight directions. The copies follow the label's
// text and settings every frame, after all updates.
#pragma once

#include <string_view>

#include "core/behaviour.h"

namespace sundral {
class TextMesh;
}

namespace sundral::cards {

class TextOutline : public Behaviour {
public:
    // outline offset in screen pixels
    float pixelSize = 1;
    Color outlineColor = Color::Black();
    // double the offset on screens wider or taller than doubleResolution pixels
    bool resolutionDependant = false;
    int doubleResolution = 1024;

    // The screen-pixel direction of copy i: up, up-right, right, down-right, down, down-left,
    // left, up-left.
    static Vec3 Offset(int i);

    // Makes the eight "outline" children.
    void Awake() override;
    // Copies the label into them and places them around it.
    void LateUpdate() override;
    std::string_view ClassName() const override { return "TextOutline"; }

private:
    Ref<TextMesh> text_;
};

}  // namespace sundral::cards
