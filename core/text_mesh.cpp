// 3D text label bounds.
#include "core/text_mesh.h"

#include <algorithm>

#include "core/engine.h"

namespace sundral {

Bounds TextMesh::bounds() const {
    const TextMetrics& metrics = engine().Module<TextMetrics>();
    constexpr int kMeasurePixels = 64;
    float widest = 0;
    RichLines lines = Lines();
    for (const auto& line : lines) {
        float w = 0;
        // The runs of a line stand side by side, so their widths add up.
        for (const auto& run : line) w += metrics.MeasureLine(run.text, kMeasurePixels, run.bold).x;
        widest = std::max(widest, w);
    }
    float em = EmHeight();
    // Pixels at the measuring size become ems, then world units: 128 pixels are 2 ems, or 3.2
    // units at the default 1.6 per em.
    float w = widest / float(kMeasurePixels) * em;
    float h = float(lines.size()) * em * 1.2f * lineSpacing;
    // Local y points up, so the box hangs from top down to top - h.
    float left = -AnchorX(anchor) * w, top = AnchorY(anchor) * h;
    Vec3 c[4] = {transform().TransformPoint({left, top, offsetZ}), transform().TransformPoint({left + w, top, offsetZ}),
                 transform().TransformPoint({left + w, top - h, offsetZ}), transform().TransformPoint({left, top - h, offsetZ})};
    return Bounds::Around(c, 4);
}

}  // namespace sundral
