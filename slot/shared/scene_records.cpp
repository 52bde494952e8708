// The highlight square and its edges: making their objects, sizing and placing the outline.
#include "slot/shared/scene_records.h"

#include "core/line_renderer.h"
#include "core/scene.h"

namespace sundral::machine {

// Builds an edge's drawer object and keeps a highlight square's outline, place, colour and
// visibility in its scene objects. A new square has only a hidden root, and its `line` drawers
// must be filled in before setSize or setColor can affect the edges, since empty entries are
// skipped. setSize and setZ put the root back at x and y zero, so position has to follow them.
Line Line::Make(Scene& scene, std::string name, float width) {
    Line edge;
    edge.width = width;
    GameObject& o = scene.CreateObject(std::move(name));
    auto& drawer = o.AddComponent<LineRenderer>();
    drawer.SetWidth(width, width);
    drawer.useWorldSpace = false;
    edge.object = o;
    return edge;
}

Square::Square(Scene& scene, std::string name) {
    GameObject& o = scene.CreateObject(std::move(name));
    o.SetActive(false);
    object = o;
}

void Square::setActive(bool active) {
    if (object) object->SetActive(active);
}

void Square::setSize(float width) { setSize(width, width); }

void Square::setSize(float width, float height) {
    size = width;
    if (object) object->transform.localPosition = {0, 0, z};
    // Edge 0's stroke width serves for all four edges, and points are matched to drawers by index,
    // so both orders must agree.
    const auto edges = SquareEdgePoints(width, height, lineObject[0].width);
    for (size_t i = 0; i < line.size(); ++i) {
        if (!line[i]) continue;
        line[i]->SetPositionCount(2);
        line[i]->SetPosition(0, edges[i].from);
        line[i]->SetPosition(1, edges[i].to);
    }
}

void Square::setWiner(bool isWinner) {
    winner = isWinner;
    setActive(isWinner);
}

void Square::setZ(float depth) {
    z = depth;
    if (object) object->transform.localPosition = {0, 0, z};
}

void Square::position(Vec2 newCenter) {
    center = newCenter;
    if (object) object->transform.localPosition = {center.x, center.y, z};
}

void Square::setColor(Color color) {
    for (auto& drawer : line) {
        if (!drawer) continue;
        // An existing material is changed in place, so anything else sharing it would change
        // colour too.
        if (drawer->sharedMaterials.empty() || !drawer->sharedMaterials[0])
            drawer->material().color = color;
        else
            drawer->sharedMaterials[0]->color = color;
    }
}

}  // namespace sundral::machine
