// Camera conversions between world, viewport and screen, the letterbox of a fixed aspect, and rays.
#include <gtest/gtest.h>

#include "core/camera.h"
#include "tests/support/scene_harness.h"

namespace sundral {
namespace {

using test::SceneHarness;

// The camera stands off the origin, so a conversion that ignores its position fails. An aspect of
// 0 fixes none and the view fills the screen. The returned camera belongs to the scene in h and
// must not be used after h is gone.
Camera& MakeCamera(SceneHarness& h, bool orthographic, float aspect = 0) {
    Camera* cam = nullptr;
    h.LoadScene("Cam", [&](Scene& s) {
        GameObject& o = s.CreateObject("Camera");
        o.transform.localPosition = {1, 2, -10};
        cam = &o.AddComponent<Camera>();
        cam->orthographic = orthographic;
        cam->orthographicSize = 5;
        cam->fieldOfView = 60;
        cam->aspect = aspect;
    });
    return *cam;
}

void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3) << what;
}

TEST(Camera, AFixedAspectIsLetterboxedIntoTheLargestCentredRectangle) {
    struct Case {
        Screen screen;
        Rect expected;
    };
    // 0.5859375 is 600 : 1024
    const Case cases[] = {
        {{600, 1024}, {0, 0, 600, 1024}},
        {{1200, 1024}, {300, 0, 600, 1024}},  // too wide: bars left and right
        {{600, 2048}, {0, 512, 600, 1024}},   // too tall: bars top and bottom
    };
    // The screen size is given when a harness is built, so each case needs its own. The aspect has
    // an exact binary value, which lets the rectangles be compared without a tolerance: 1024 x
    // 0.5859375 = 600, and the spare 600 pixels make two bars of 300.
    for (const Case& c : cases) {
        SceneHarness h({.screen = c.screen});
        Camera& cam = MakeCamera(h, true, 0.5859375f);
        EXPECT_EQ(cam.pixelRect(), c.expected) << c.screen.width << " x " << c.screen.height;
    }
}

TEST(Camera, OrthographicPointsMapToTheScreenAndBack) {
    SceneHarness h({.screen = {480, 800}});
    Camera& cam = MakeCamera(h, true);
    // the camera's own position is the screen centre; 5 units up is the top edge
    ExpectNear(cam.WorldToScreenPoint({1, 2, 0}), {240, 400, 10}, "centre");
    // Screen y grows upwards. Ten units cover 800 pixels, so 5 units are 400 pixels above the
    // centre at 400. The third value is the distance from the camera, 0 - (-10) = 10.
    ExpectNear(cam.WorldToScreenPoint({1, 7, 0}), {240, 800, 10}, "top edge");
    // Half the view is 5 x 480 / 800 = 3 units wide, so 3 units to the right is viewport x = 1,
    // the right edge.
    ExpectNear(cam.WorldToViewportPoint({1 + 3, 2, 0}), {0.5f + 3 / (2 * 5 * 0.6f), 0.5f, 10}, "viewport");
    Vec3 world{-1.5f, 4.25f, 0};
    // The way back needs the distance kept in z, since x and y alone would fit a point at any
    // depth.
    ExpectNear(cam.ScreenToWorldPoint(cam.WorldToScreenPoint(world)), world, "round trip");
}

TEST(Camera, ALetterboxedCameraConvertsThroughItsOwnRectangle) {
    SceneHarness h({.screen = {1200, 1024}});
    Camera& cam = MakeCamera(h, true, 0.5859375f);
    // The centre is the same with or without bars, so this check alone would not show that the
    // bars are counted. The viewport's corner does, at x = 300.
    ExpectNear(cam.WorldToScreenPoint({1, 2, 0}), {600, 512, 10}, "centre of a letterboxed view");
    ExpectNear(cam.ViewportToScreenPoint({0, 0, 0}), {300, 0, 0}, "viewport origin at the bar's edge");
}

TEST(Camera, PerspectivePointsRoundTripAtTheirDistance) {
    SceneHarness h;
    Camera& cam = MakeCamera(h, false);
    Vec3 world{2.5f, 0.5f, 4};
    Vec3 screen = cam.WorldToScreenPoint(world);
    // The distance is 4 - (-10) = 14.
    EXPECT_NEAR(screen.z, 14, 1e-4);
    ExpectNear(cam.ScreenToWorldPoint(screen), world, "round trip");
    // farther points of the same offset come closer to the centre
    EXPECT_LT(cam.WorldToScreenPoint({4, 2, 30}).x - 240, cam.WorldToScreenPoint({4, 2, 0}).x - 240);
}

TEST(Camera, ARayThroughAScreenPointPassesThroughTheWorldPointDrawnThere) {
    for (bool ortho : {true, false}) {
        SceneHarness h;
        Camera& cam = MakeCamera(h, ortho);
        Vec3 target{2, 3, 5};
        Vec3 s = cam.WorldToScreenPoint(target);
        Ray ray = cam.ScreenPointToRay({s.x, s.y});
        EXPECT_NEAR(ray.direction.Length(), 1, 1e-5);
        // The ray is made from x and y only and does not know the depth. The dot product with the
        // unit direction gives the distance along the ray to the point nearest the target, and
        // that point must be the target itself.
        float along = Vec3::Dot(target - ray.origin, ray.direction);
        ExpectNear(ray.GetPoint(along), target, ortho ? "orthographic" : "perspective");
    }
}

}  // namespace
}  // namespace sundral
