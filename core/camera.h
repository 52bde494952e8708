// Cameras: what part of the world is drawn where on the screen, and the conversions between
// world, viewport and screen points. A camera with a fixed aspect ratio is letterboxed: it
// draws into the largest centred rectangle of that aspect that fits the screen.
#pragma once

#include "core/behaviour.h"
#include "core/math.h"

namespace sundral {

struct Ray {
    Vec3 origin;
    // unit length
    Vec3 direction;
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The aspect of a portrait phone screen (600 : 1024) that portrait scenes fix on their cameras,
// so every phone shows the same view, letterboxed.
inline constexpr float kPortraitAspect = 600.0f / 1024.0f;

enum class TransparencySortMode { Default, Perspective, Orthographic };
enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    bool orthographic = true;
    // half the height of the view in world units (orthographic)
    float orthographicSize = 5.12f;
    // vertical field of view in degrees (perspective)
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // width / height of the view; 0 follows the screen
    float aspect = 0;
    // cameras draw in ascending depth
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    // opacity of everything the camera draws, 0 to 1. Below 1 the camera does not clear: its
    // view blends over the cameras drawn before it (a cross-fade between two views); at 0 it
    // draws nothing.
    float alpha = 1;
    Color backgroundColor{0.05f, 0.03f, 0.08f, 1};
    TransparencySortMode transparencySortMode = TransparencySortMode::Default;
    // bit mask of the object layers this camera draws (all by default)
    uint32_t cullingMask = 0xffffffffu;

    // The screen rectangle (pixels, origin bottom-left) this camera draws into.
    Rect pixelRect() const;
    float EffectiveAspect() const;

    Vec3 WorldToScreenPoint(Vec3 world) const;
    // z of the screen point is the distance in front of the camera (perspective) or ignored
    // beyond placing the point on that plane (orthographic).
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Ray ScreenPointToRay(Vec2 screen) const;

    // Camera space: x right, y up, z forward (into the scene), in world units.
    Vec3 WorldToCameraSpace(Vec3 world) const;

    // The main camera: the enabled camera tagged "MainCamera", else the enabled one of lowest depth.
    static Camera* Main(Engine& engine);
};

}  // namespace sundral
