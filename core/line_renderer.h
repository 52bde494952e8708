// The line drawer: a strip through its positions, its width running from the start width to the
// end width, in world space or in its object's local space.
#pragma once

#include <vector>

#include "core/renderer.h"

namespace sundral {

class LineRenderer : public Renderer {
public:
    // two points by default, both at the origin
    std::vector<Vec3> positions{Vec3{}, Vec3{}};
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    // positions are world points; when false they are local to the object's transform
    bool useWorldSpace = true;

    void SetPosition(size_t index, Vec3 position);
    Vec3 GetPosition(size_t index) const { return index < positions.size() ? positions[index] : Vec3{}; }
    void SetPositionCount(size_t count) { positions.resize(count); }
    size_t positionCount() const { return positions.size(); }
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    void SetColors(Color start, Color end) {
        startColor = start;
        endColor = end;
    }

    // The positions in world space.
    std::vector<Vec3> WorldPositions() const;
    Bounds bounds() const override;
};

}  // namespace sundral
