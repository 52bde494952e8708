// Screen-space drawing recorded by the immediate-mode GUI and the UI toolkit and replayed by the
// backend after the cameras: filled rectangles, pictures, text and textured triangles, each with
// an optional clip rectangle. Coordinates are screen pixels, origin top-left, y down.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/material.h"
#include "core/rich_text.h"

namespace sundral {

struct DrawVertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };

struct DrawCommand {
    enum class Kind { Rect, Picture, Text, Triangles };
    Kind kind = Kind::Rect;
    Rect rect;
    Color color = Color::White();
    // Rect: rounded corners and an outline
    float cornerRadius = 0;
    Color outline = Color::Clear();
    // Picture and Triangles
    std::shared_ptr<Texture> texture;
    // part of the picture shown, as fractions of its size from the top-left
    Rect uv{0, 0, 1, 1};
    ScaleMode scaleMode = ScaleMode::StretchToFill;
    // Text
    std::string text;
    int fontSize = 14;
    bool bold = false;
    bool wordWrap = false;
    bool richText = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Triangles: three vertices per triangle
    std::vector<DrawVertex> vertices;
    bool clipped = false;
    Rect clip;
};

using DrawList = std::vector<DrawCommand>;

// The overlap of two rectangles (zero size when they do not meet).
inline Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace sundral
