// Sprite sizes and the world placement of a sprite display.
#include "core/sprite.h"

namespace sundral {

// A source counts only when both its sides are positive, so a rect with just a width falls through
// to the texture. The 64 pixel fallback at 100 pixels per unit makes 0.64 world units.
Vec2 Sprite::pixelSize() const {
    if (rect.width > 0 && rect.height > 0) return {rect.width, rect.height};
    if (texture && texture->width > 0 && texture->height > 0) return {float(texture->width), float(texture->height)};
    return {kFallbackPixels, kFallbackPixels};
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit, Vec2 pivot) {
    auto s = std::make_shared<Sprite>();
    // The name is taken before the move below, which leaves the parameter null.
    if (texture) s->name = texture->name;
    s->texture = std::move(texture);
    s->pixelsPerUnit = pixelsPerUnit;
    s->pivot = pivot;
    return s;
}

// Starting at minus pivot times size puts the pivot on the transform's origin: a 2 by 1 sprite
// with pivot (0.5, 0) spans x -1 to 1 and y 0 to 1.
void SpriteRenderer::WorldCorners(Vec3 out[4]) const {
    Vec2 size = sprite ? sprite->worldSize() : Vec2{0, 0};
    Vec2 pivot = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
    float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
    float x1 = x0 + size.x, y1 = y0 + size.y;
    const Transform& t = transform();
    out[0] = t.TransformPoint({x0, y0, 0});
    out[1] = t.TransformPoint({x1, y0, 0});
    out[2] = t.TransformPoint({x1, y1, 0});
    out[3] = t.TransformPoint({x0, y1, 0});
}

Bounds SpriteRenderer::bounds() const {
    if (!sprite) return Renderer::bounds();
    Vec3 c[4];
    WorldCorners(c);
    return Bounds::Around(c, 4);
}

}  // namespace sundral
