// The slot records as a scene holds them: the plain records of slot/rules/records.h joined to
// the scene objects, sprites and sounds they stand for, and the highlight square with its edges.
// Both slot machines hold their cells, buttons, displays and squares in these.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/object.h"
#include "slot/rules/records.h"

namespace sundral {

class LineRenderer;
class Scene;
class TextMesh;
struct Sprite;

namespace machine {

// One cell of a strip with its scene object.
struct SlotInfo : sundral::SlotInfo {
    // the cell's object, carrying its sprite display
    Ref<GameObject> sprite;
};

// One reel at run time; rebuilt for every spin.
struct ReelInfo {
    // container of the reel's cells; carries the audio player of the reel's stop sound
    Ref<GameObject> reel;
    // the strip, index 0 at the bottom; the last three cells are the visible result
    std::vector<SlotInfo> slotOrder;
    // the reel is moving towards its stop
    bool spinning = false;
    // world y of the container at rest
    float targetPosition = 0;
};

// An on-screen button.
struct ButtonInfo {
    // the object with the button's sprite display and collider
    Ref<GameObject> sprite;
    // released and pressed looks
    std::shared_ptr<Sprite> buttonUp, buttonDown;
    ButtonFunction functionType = ButtonFunction::Spin;
};

// An on-screen number.
struct DisplayInfo {
    Ref<TextMesh> textObject;
    DisplayFunction functionType = DisplayFunction::LineCount;
};

// One edge of a highlight square.
struct Line {
    // carries one line drawer, points in the object's local space
    Ref<GameObject> object;
    // stroke width
    float width = 0.04f;
    // not used
    float targetPosition = 0;

    // Makes the edge's object with its line drawer (both widths `width`, local points).
    static Line Make(Scene& scene, std::string name, float width = 0.04f);
};

// The outline drawn around a winning cell.
class Square {
public:
    // A new square: its root object, inactive; the machine adds the edges.
    Square(Scene& scene, std::string name);

    // the square's root; inactive when made
    Ref<GameObject> object;
    // last position given
    Vec2 center;
    // the four edges (0 top, 1 left, 2 bottom, 3 right), children of `object`
    std::array<Line, 4> lineObject{};
    // the edges' drawers, same order
    std::array<Ref<LineRenderer>, 4> line{};
    bool winner = false;
    // last width given
    float size = 0;
    // not used
    float targetPosition = 0;
    // depth of the square
    float z = -2;

    void setActive(bool active);
    // A square outline: both half-sizes are half the width.
    void setSize(float width);
    void setSize(float width, float height);
    // Sets `winner` and shows or hides the square.
    void setWiner(bool isWinner);
    // Stores `z` and moves the object to (0, 0, z).
    void setZ(float depth);
    // Stores the centre and moves the object to (center.x, center.y, z).
    void position(Vec2 newCenter);
    // The colour of the four edges' materials.
    void setColor(Color color);
};

}  // namespace machine
}  // namespace sundral
