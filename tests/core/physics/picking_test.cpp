// The pointer on colliders: presses found by the main camera's ray against 3D colliders and by a
// point query against 2D ones, reaching OnMouseDown / OnMouseUp through the harness's
// PressObject / ClickObject, the way a player presses buttons.
#include <gtest/gtest.h>

#include "core/camera.h"
#include "core/physics2d.h"
#include "core/physics3d.h"
#include "tests/core/physics/contact_probe.h"
#include "tests/support/press_object.h"
#include "tests/support/scene_harness.h"

namespace sundral::test {
namespace {

// Places buttons with 3D or 2D colliders in front of a camera, clicks them by name or by screen
// point, and reads from a shared log which object got the press. The helpers make the camera and
// the buttons, each button with a ContactProbe that writes to the fixture's log. Tests compare the
// whole log and not just counts, so a stray or misdirected event fails them. A test that clicks
// more than once clears the log in between.
class Picking : public ::testing::Test {
protected:
    SceneHarness harness;
    EventLog events;

    static Camera& MakeCamera(Scene& s, bool orthographic) {
        GameObject& o = s.CreateObject("Main Camera");
        o.tag = "MainCamera";
        o.transform.localPosition = {0, 0, -10};
        auto& camera = o.AddComponent<Camera>();
        camera.orthographic = orthographic;
        return camera;
    }
    // Position is local, so with a parent it is an offset from that parent and the button moves
    // along with it.
    GameObject& Button3D(Scene& s, const std::string& name, Vec3 position, Vec3 size, GameObject* parent = nullptr) {
        GameObject& o = s.CreateObject(name, parent);
        o.transform.localPosition = position;
        o.AddComponent<BoxCollider>().size = size;
        o.AddComponent<ContactProbe>().events = &events;
        return o;
    }
    GameObject& Button2D(Scene& s, const std::string& name, Vec3 position, Vec2 size) {
        GameObject& o = s.CreateObject(name);
        o.transform.localPosition = position;
        o.AddComponent<BoxCollider2D>().size = size;
        o.AddComponent<ContactProbe>().events = &events;
        return o;
    }
};

TEST_F(Picking, ClickingANamedThreeDButtonReachesItsPointerHooks) {
    harness.LoadScene("buttons", [&](Scene& s) {
        MakeCamera(s, false);
        Button3D(s, "Spin", {2, -3, 0}, {1.5f, 1, 0.2f});
        Button3D(s, "MaxBet", {-2, -3, 0}, {1.5f, 1, 0.2f});
    });
    ASSERT_TRUE(ClickObject(harness, "Spin"));
    EXPECT_EQ(events.entries, (std::vector<std::string>{"Spin.MouseDown", "Spin.MouseUp"}));
    EXPECT_FALSE(ClickObject(harness, "Nothing"));
}

TEST_F(Picking, APressLandsOnTheNearestColliderUnderThePointer) {
    harness.LoadScene("stack", [&](Scene& s) {
        MakeCamera(s, false);
        Button3D(s, "Panel", {0, 0, 0}, {6, 6, 0.2f});
        // Seen from the camera at z = -10, the cover's front face is 7.9 away and the panel's 9.9,
        // and both lie on the line through the panel's centre.
        Button3D(s, "Cover", {0, 0, -2}, {1, 1, 0.2f});
    });
    // the panel's centre is under the cover, as a player would see it
    ASSERT_TRUE(ClickObject(harness, "Panel"));
    EXPECT_EQ(events.entries, (std::vector<std::string>{"Cover.MouseDown", "Cover.MouseUp"}));

    harness.Find("Cover")->SetActive(false);
    // Without this, the cover's two entries would still be at the front and the comparison below
    // would fail.
    events.entries.clear();
    ASSERT_TRUE(ClickObject(harness, "Panel"));
    EXPECT_EQ(events.entries, (std::vector<std::string>{"Panel.MouseDown", "Panel.MouseUp"}));
}

TEST_F(Picking, ButtonsOnAPanelThatFollowsTheCameraStayUnderTheSameScreenPoint) {
    harness.LoadScene("panel", [&](Scene& s) {
        Camera& camera = MakeCamera(s, false);
        // As a child of the camera at local z = 5, the button sits 5 units in front of it wherever
        // the camera goes.
        Button3D(s, "Collect", {0, 0, 5}, {1, 1, 0.1f}, &camera.gameObject());
    });
    harness.Step();
    // Must be taken before the camera moves: the point of the test is that the old screen position
    // still hits.
    std::optional<Vec2> before = ScreenPointOf(harness, "Collect");
    ASSERT_TRUE(before);

    // The camera (and its panel) moves between physics steps; the press comes in the same frame.
    harness.Find("Main Camera")->transform.localPosition = {40, 7, -10};
    // No step has run since the move, so the button's collider must be found at its new place. A
    // search at the pose of the last step would be 40 units off and miss.
    harness.ClickAt(*before);
    EXPECT_EQ(events.entries, (std::vector<std::string>{"Collect.MouseDown", "Collect.MouseUp"}));
}

TEST_F(Picking, ClickingANamedTwoDColliderReachesItsPointerHooksAndHiddenOnesGetNone) {
    harness.LoadScene("flat", [&](Scene& s) {
        MakeCamera(s, true);
        Button2D(s, "Chunk", {1, 2, 0}, {1, 1});
        Button2D(s, "Hidden", {-1, -2, 0}, {1, 1});
    });
    ASSERT_TRUE(ClickObject(harness, "Chunk"));
    EXPECT_EQ(events.entries, (std::vector<std::string>{"Chunk.MouseDown", "Chunk.MouseUp"}));

    // The point is worked out while the object is still active, so the later click is aimed at the
    // place where it was visible.
    std::optional<Vec2> hiddenAt = ScreenPointOf(harness, "Hidden");
    ASSERT_TRUE(hiddenAt);
    harness.Find("Hidden")->SetActive(false);
    events.entries.clear();
    harness.ClickAt(*hiddenAt);
    EXPECT_TRUE(events.entries.empty());
}

TEST_F(Picking, OnlyScenesWithCollidersOfAKindGetThatKindsWorld) {
    harness.LoadScene("flat", [&](Scene& s) {
        MakeCamera(s, true);
        Button2D(s, "Chunk", {0, 0, 0}, {1, 1});
        s.CreateObject("Loose").AddComponent<Rigidbody>();
    });
    Scene& scene = harness.engine().scene();
    EXPECT_NE(scene.FindSystem<Physics2DWorld>(), nullptr);
    EXPECT_EQ(scene.FindSystem<Physics3DWorld>(), nullptr) << "a rigid body alone makes no world";
    // The ray passes through the 2D chunk's place. With no 3D world in the scene, the query must
    // report no hit instead of failing or finding the 2D collider.
    EXPECT_FALSE(Physics::Raycast(harness.engine(), {{0, 0, -10}, {0, 0, 1}}, 100));
}

}  // namespace
}  // namespace sundral::test
