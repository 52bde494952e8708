// Sprites (a picture with a pixels-per-unit scale and a pivot) and the sprite display that draws
// one at its object's transform with a colour and a sorting order.
#pragma once

#include <memory>
#include <string>

#include "core/renderer.h"

namespace sundral {

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    // part of the texture shown, in texture pixels from the top-left; empty: the whole texture
    Rect rect;
    // point of the sprite placed at the transform, as a fraction of its size from the bottom-left
    Vec2 pivot{0.5f, 0.5f};
    // texture pixels per world unit
    float pixelsPerUnit = 100.0f;
    // size used when the texture's own size is unknown (a missing file), in pixels
    static constexpr float kFallbackPixels = 64.0f;

    // Size in texture pixels (rect, else the texture, else the fallback).
    Vec2 pixelSize() const;
    // Size in world units at scale 1.
    Vec2 worldSize() const { return pixelSize() / (pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f); }

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f,
                                          Vec2 pivot = {0.5f, 0.5f});
};

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    // The four corners of the drawn sprite in world space: bottom-left, bottom-right, top-right,
    // top-left (before flips).
    void WorldCorners(Vec3 out[4]) const;
    Bounds bounds() const override;
};

}  // namespace sundral
