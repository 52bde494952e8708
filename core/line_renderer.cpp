// Line drawer positions in world space.
#include "core/line_renderer.h"

#include <algorithm>

namespace sundral {

// Grows the line when needed, leaving skipped points at the origin: index 4 on the default two
// points makes five, with 2 and 3 zero.
void LineRenderer::SetPosition(size_t index, Vec3 position) {
    if (index >= positions.size()) positions.resize(index + 1);
    positions[index] = position;
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vec3> out;
    out.reserve(positions.size());
    for (Vec3 p : positions) out.push_back(transform().TransformPoint(p));
    return out;
}

// Pads by half the wider end, in x and y only, because the points mark the strip's centre line.
Bounds LineRenderer::bounds() const {
    auto points = WorldPositions();
    Bounds b = Bounds::Around(points.data(), points.size());
    float half = std::max(startWidth, endWidth) * 0.5f;
    b.extents += Vec3{half, half, 0};
    return b;
}

}  // namespace sundral
