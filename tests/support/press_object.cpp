// Pressing a named object through its collider's projected centre, or a UI element at its middle.
#include "tests/support/press_object.h"

#include <string>

#include "core/camera.h"
#include "core/physics2d.h"
#include "core/physics3d.h"
#include "core/ui.h"

namespace sundral::test {

namespace {
// Turns an object's name into a screen point and sends pointer events there. Locate does the
// shared work: a UI element that takes raycasts gives its rectangle's middle, and anything else
// goes through ColliderCentre and the main camera. Colliders on the object itself win over those
// on its children, and 3D wins over 2D at each level. The public functions differ in what they do
// with the point and in whether frames run.
std::optional<Vec3> ColliderCentre(const GameObject& object) {
    if (auto* c = object.GetComponent<Collider>()) return c->bounds().center;
    if (auto* c = object.GetComponent<Collider2D>()) {
        Vec2 centre = c->bounds().center;
        return Vec3{centre.x, centre.y, object.transform.position().z};
    }
    if (auto* c = object.GetComponentInChildren<Collider>()) return c->bounds().center;
    if (auto* c = object.GetComponentInChildren<Collider2D>()) {
        Vec2 centre = c->bounds().center;
        // 2D bounds have no depth, so z comes from the child that holds the collider, not from the
        // named parent.
        return Vec3{centre.x, centre.y, c->transform().position().z};
    }
    return std::nullopt;
}

::testing::AssertionResult Locate(SceneHarness& harness, std::string_view objectName, Vec2& out) {
    GameObject* object = harness.Find(objectName);
    if (!object) return ::testing::AssertionFailure() << "no active object named " << objectName;
    // An element that ignores raycasts falls through to the collider search.
    if (auto* element = object->GetComponent<UIElement>(); element && element->raycastTarget) {
        // the UI's rectangles have their origin top-left, the pointer bottom-left
        const Rect r = element->ScreenRect();
        // Flips y: on a screen 800 high, a rectangle at y 100 with height 50 has its middle at 125
        // from the top, which is 675 from the bottom.
        out = {r.x + r.width / 2, float(harness.engine().screen.height) - (r.y + r.height / 2)};
        return ::testing::AssertionSuccess();
    }
    std::optional<Vec3> centre = ColliderCentre(*object);
    if (!centre) return ::testing::AssertionFailure() << objectName << " has no collider";
    Camera* camera = Camera::Main(harness.engine());
    if (!camera) return ::testing::AssertionFailure() << "the scene has no main camera to press " << objectName;
    Vec3 screen = camera->WorldToScreenPoint(*centre);
    out = {screen.x, screen.y};
    return ::testing::AssertionSuccess();
}
}  // namespace

std::optional<Vec2> ScreenPointOf(SceneHarness& harness, std::string_view objectName) {
    Vec2 p;
    // Drops the reason for a failure; the functions below return it to the test instead.
    if (!Locate(harness, objectName, p)) return std::nullopt;
    return p;
}

::testing::AssertionResult PressObject(SceneHarness& harness, std::string_view objectName) {
    Vec2 p;
    if (auto found = Locate(harness, objectName, p); !found) return found;
    harness.PressAt(p);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ReleaseObject(SceneHarness& harness, std::string_view objectName) {
    Vec2 p;
    // Located afresh, so an object that moved since the press is released at its present place.
    if (auto found = Locate(harness, objectName, p); !found) return found;
    harness.ReleaseAt(p);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ClickObject(SceneHarness& harness, std::string_view objectName) {
    Vec2 p;
    if (auto found = Locate(harness, objectName, p); !found) return found;
    // Runs two frames itself, so the click is already handled on return, unlike a press or a
    // release.
    harness.ClickAt(p);
    return ::testing::AssertionSuccess();
}

}  // namespace sundral::test
