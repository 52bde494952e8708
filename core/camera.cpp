// Camera conversions between world, viewport and screen points.
#include "core/camera.h"

#include <algorithm>
#include <cmath>

#include "core/engine.h"

namespace sundral {

// Converts points along one chain, from world to camera space to viewport to screen pixels, and
// back again. Viewport x and y run from 0 to 1 across the view with 0.5 at its centre, and z
// carries the distance in front of the camera through the steps. Projection relies on
// EffectiveAspect and the pixel steps on pixelRect, so the two must agree on the shape of the view
// for a round trip to return the same point.
float Camera::EffectiveAspect() const {
    if (aspect > 0) return aspect;
    const Screen& s = engine().screen;
    return s.height > 0 ? float(s.width) / float(s.height) : 1.0f;
}

Rect Camera::pixelRect() const {
    const Screen& s = engine().screen;
    float sw = float(s.width), sh = float(s.height);
    if (aspect <= 0 || sw <= 0 || sh <= 0) return {0, 0, sw, sh};
    // a fixed-aspect view is letterboxed into the part of the screen above the bottom inset
    const float inset = std::clamp(float(s.bottomInset), 0.0f, sh * 0.5f);
    // The inset is capped at half the height, so at least half the screen is left. With aspect
    // 0.6, a 1000 x 1200 screen and inset 200, full width would need a height of 1667; room is
    // 1000, so the view becomes 600 x 1000 at (200, 200).
    const float room = sh - inset;
    float w = sw, h = sw / aspect;
    if (h > room) {
        h = room;
        w = room * aspect;
    }
    return {(sw - w) * 0.5f, inset + (room - h) * 0.5f, w, h};
}

Vec3 Camera::WorldToCameraSpace(Vec3 world) const {
    return transform().rotation().Inverse() * (world - transform().position());
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 c = WorldToCameraSpace(world);
    float a = EffectiveAspect();
    if (orthographic) {
        float halfH = orthographicSize, halfW = orthographicSize * a;
        return {0.5f + c.x / (2 * halfW), 0.5f + c.y / (2 * halfH), c.z};
    }
    float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
    // Keeps the division finite for points at or behind the camera. The result still carries the
    // real c.z, so a caller can tell such points by their z.
    float z = c.z > 1e-6f ? c.z : 1e-6f;
    return {0.5f + c.x / (2 * z * tanHalf * a), 0.5f + c.y / (2 * z * tanHalf), c.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    float a = EffectiveAspect();
    Vec3 c;
    if (orthographic) {
        c = {(v.x - 0.5f) * 2 * orthographicSize * a, (v.y - 0.5f) * 2 * orthographicSize, v.z};
    } else {
        float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
        // At z = 0 every viewport point collapses onto the camera position, which is why
        // ScreenPointToRay passes 1 for a perspective view.
        c = {(v.x - 0.5f) * 2 * v.z * tanHalf * a, (v.y - 0.5f) * 2 * v.z * tanHalf, v.z};
    }
    return transform().position() + transform().rotation() * c;
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    Vec3 v = ScreenToViewportPoint({screen.x, screen.y, 0});
    if (orthographic) {
        Vec3 origin = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
        return {origin, transform().forward().Normalized()};
    }
    Vec3 origin = transform().position();
    Vec3 through = ViewportToWorldPoint({v.x, v.y, 1.0f});
    return {origin, (through - origin).Normalized()};
}

Camera* Camera::Main(Engine& engine) {
    Camera* best = nullptr;
    for (Camera* c : engine.FindObjectsOfType<Camera>()) {
        if (!c->IsLive()) continue;
        // The first live tagged camera wins whatever its depth. Among untagged ones the strict
        // comparison keeps the earlier of equals, and the result is null when none is live.
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

}  // namespace sundral
