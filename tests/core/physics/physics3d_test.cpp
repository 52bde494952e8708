// 3D physics through the engine: resting on a floor, triggers, contacts with hidden and destroyed
// partners, ray casts against the world and against one collider, engine-wide gravity, and dice
// thrown with impulse and torque under gravity 60 until they rest with a face up.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/physics3d.h"
#include "tests/core/physics/contact_probe.h"
#include "tests/support/scene_harness.h"

namespace sundral::test {
namespace {

// Runs 3D bodies, triggers, ray casts and dice throws through the harness and checks where things
// end up and which callbacks were logged. MakeStaticBox gives a collider with no Rigidbody, while
// MakeBody adds one and so makes an object that falls; both accept a null log. The Physics3D
// fixture holds the harness and log, Raycasts adds a fixed pair of boxes to shoot at, and
// DiceThrow repeats one throw for several seeds. Gravity is set on the engine, not on a scene, so
// it carries over from one Load to the next.
GameObject& MakeStaticBox(Scene& s, const std::string& name, Vec3 position, Vec3 size, EventLog* events) {
    GameObject& o = s.CreateObject(name);
    o.transform.localPosition = position;
    o.AddComponent<BoxCollider>().size = size;
    o.AddComponent<ContactProbe>().events = events;
    return o;
}

// With mesh set, the shape is a hull of eight corner points at ±0.5; otherwise it is a BoxCollider
// left at its default size. The tests expect both to rest like a unit cube, so they depend on that
// default.
GameObject& MakeBody(Scene& s, const std::string& name, Vec3 position, EventLog* events, bool mesh = false) {
    GameObject& o = s.CreateObject(name);
    o.transform.localPosition = position;
    o.AddComponent<Rigidbody>();
    if (mesh) {
        auto& m = o.AddComponent<MeshCollider>();
        // The three low bits of i choose the sign on x, y and z, which lists each corner once. For
        // example i = 5 (binary 101) gives (0.5, -0.5, 0.5).
        for (int i = 0; i < 8; ++i) m.vertices.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    } else {
        o.AddComponent<BoxCollider>();
    }
    o.AddComponent<ContactProbe>().events = events;
    return o;
}

class Physics3D : public ::testing::Test {
protected:
    SceneHarness harness;
    EventLog events;

    void Load(const std::function<void(Scene&)>& build) { harness.LoadScene("physics3d", build); }
    GameObject& Get(const std::string& name) {
        GameObject* o = harness.engine().scene().FindIncludingInactive(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    Physics3DWorld& World() { return harness.engine().scene().System<Physics3DWorld>(); }
};

TEST_F(Physics3D, ABoxOrAConvexHullDroppedOnAStaticFloorComesToRestOnIt) {
    for (bool mesh : {false, true}) {
        // The log belongs to the fixture and survives Load. Without this, the hull's round would
        // count the box's entries too and find 2 enters instead of 1.
        events.entries.clear();
        Load([&](Scene& s) {
            // Centred on -1 and 2 high, the floor has its top at 0, so resting heights equal half
            // the body's height.
            MakeStaticBox(s, "Floor", {0, -1, 0}, {20, 2, 20}, &events);
            MakeBody(s, "Box", {0, 4, 0}, &events, mesh);
        });
        harness.StepSeconds(3);
        Rigidbody& rb = *Get("Box").GetComponent<Rigidbody>();
        // a hull has Bullet's outward margin (0.04) around its points
        EXPECT_NEAR(Get("Box").transform.position().y, mesh ? 0.54f : 0.5f, 0.03f) << (mesh ? "hull" : "box");
        // The speed is squared here, so the limit of 0.01 stands for 0.1 units per second.
        EXPECT_LT(rb.velocity().SqrLength(), 0.01f) << (mesh ? "hull" : "box");
        EXPECT_EQ(events.CountOf("Box.CollisionEnter(Floor)"), 1u) << (mesh ? "hull" : "box");
        EXPECT_EQ(events.CountOf("Floor.CollisionEnter(Box)"), 1u) << (mesh ? "hull" : "box");
        EXPECT_EQ(events.CountOf("Box.CollisionExit(Floor)"), 0u) << "a resting contact must not flicker";
    }
}

TEST_F(Physics3D, ATriggerHearsEnterThenExitAsABodyFallsThroughIt) {
    Load([&](Scene& s) {
        // Gate and ball both have a half height of 0.5, so they overlap while the ball's centre is
        // between 1 and -1.
        MakeStaticBox(s, "Gate", {0, 0, 0}, {4, 1, 4}, &events).GetComponent<BoxCollider>()->isTrigger = true;
        MakeBody(s, "Ball", {0, 3, 0}, &events);
    });
    harness.StepSeconds(2);
    EXPECT_LT(Get("Ball").transform.position().y, -3.0f);
    EXPECT_EQ(events.CountOf("Gate.TriggerEnter(Ball)"), 1u);
    EXPECT_EQ(events.CountOf("Gate.TriggerExit(Ball)"), 1u);
    EXPECT_EQ(events.CountOf("Ball.TriggerEnter(Gate)"), 1u);
    EXPECT_LT(events.IndexOf("Gate.TriggerEnter(Ball)"), events.IndexOf("Gate.TriggerExit(Ball)"));
}

TEST_F(Physics3D, AHiddenPartnerSendsItsExitToTheLiveSideAndADestroyedOneSendsNothing) {
    Load([&](Scene& s) {
        MakeStaticBox(s, "Floor", {0, -1, 0}, {20, 2, 20}, &events);
        MakeBody(s, "Hidden", {0, 0.5f, 0}, &events);
        MakeBody(s, "Doomed", {4, 0.5f, 0}, &events);
    });
    harness.StepSeconds(0.5);
    // The bodies stand 4 apart and do not touch each other, so the two pairs are each body with
    // the floor.
    ASSERT_EQ(World().TouchingPairCount(), 2u);

    Get("Hidden").SetActive(false);
    harness.engine().Destroy(Get("Doomed"));
    harness.Step(3);
    EXPECT_EQ(events.CountOf("Floor.CollisionExit(Hidden)"), 1u);
    EXPECT_EQ(events.CountOf("Hidden.CollisionExit(Floor)"), 0u) << "a hidden object gets no calls";
    EXPECT_EQ(events.CountOf("Floor.CollisionExit(Doomed)"), 0u) << "exits for a destroyed partner are dropped";
    EXPECT_EQ(World().TouchingPairCount(), 0u);
    // The ray runs from y = 5 down to y = 0.6. The hidden box's top would be at 1.0, well within
    // reach, while the floor at 0 is beyond it, so a hit could only come from the hidden box.
    EXPECT_FALSE(World().Raycast({{0, 5, 0}, {0, -1, 0}}, 4.4f)) << "a hidden collider is out of reach of rays";

    Get("Hidden").SetActive(true);
    harness.Step(3);
    EXPECT_EQ(events.CountOf("Floor.CollisionEnter(Hidden)"), 2u);
}

// Two static boxes on the z axis; a ray from the origin along +z.
class Raycasts : public Physics3D {
protected:
    // GoogleTest calls this before each test, and the table test calls it again for every case, so
    // it has to build the whole scene from scratch.
    void SetUp() override {
        Load([&](Scene& s) {
            MakeStaticBox(s, "Near", {0, 0, 5}, {1, 1, 1}, nullptr);
            MakeStaticBox(s, "Far", {0, 0, 10}, {3, 3, 1}, nullptr);
        });
    }
    // Starts at the origin with a unit direction, so a hit's distance equals its z. The front
    // faces are at 5 - 0.5 = 4.5 for Near and 10 - 0.5 = 9.5 for Far.
    Ray forward{{0, 0, 0}, {0, 0, 1}};
};

TEST_F(Raycasts, TheRayHitsTheNearestLiveColliderWithinItsReach) {
    struct Case {
        const char* name;
        // Applied to Near just before the ray is cast. Moving Near to x = 3 puts it between 2.5
        // and 3.5, off the ray, while Far still covers x from -1.5 to 1.5.
        std::function<void(GameObject& near)> change;
        float reach;
        bool includeTriggers;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    const Case cases[] = {
        {"both there", [](GameObject&) {}, 100, false, "Near", 4.5f},
        {"reach short of the first", [](GameObject&) {}, 4.4f, false, nullptr, 0},
        {"near one hidden", [](GameObject& n) { n.SetActive(false); }, 100, false, "Far", 9.5f},
        {"near one's collider disabled", [](GameObject& n) { n.GetComponent<Collider>()->SetEnabled(false); }, 100,
         false, "Far", 9.5f},
        {"near one a trigger", [](GameObject& n) { n.GetComponent<Collider>()->isTrigger = true; }, 100, false,
         "Far", 9.5f},
        {"near one a trigger, triggers asked for", [](GameObject& n) { n.GetComponent<Collider>()->isTrigger = true; },
         100, true, "Near", 4.5f},
        {"near one moved aside", [](GameObject& n) { n.transform.localPosition.x = 3; }, 100, false, "Far", 9.5f},
    };
    for (const Case& c : cases) {
        // Reloading undoes the change made by the case before; otherwise Near would stay hidden,
        // disabled or moved.
        SetUp();
        c.change(Get("Near"));
        // No step runs between the change and the ray, so the query must see the colliders as they
        // are now and not as the last step left them.
        auto hit = World().Raycast(forward, c.reach, c.includeTriggers);
        if (!c.expected) {
            EXPECT_FALSE(hit) << c.name;
            continue;
        }
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit->gameObject->name, c.expected) << c.name;
        EXPECT_EQ(hit->collider.Get(), hit->gameObject->GetComponent<Collider>()) << c.name;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f) << c.name;
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3f) << c.name;
    }
}

TEST_F(Raycasts, ARayAgainstOneColliderIgnoresEverythingElse) {
    Collider& far = *Get("Far").GetComponent<Collider>();
    // Near stands in front of Far on this line, yet the hit must be Far's face at 9.5.
    auto hit = far.Raycast(forward, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Get(), &far);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    EXPECT_FALSE(far.Raycast(forward, 9.0f)) << "short of the collider";
    EXPECT_FALSE(far.Raycast({{5, 0, 0}, {0, 0, 1}}, 100)) << "beside the collider";
    EXPECT_FALSE(far.Raycast({{0, 0, 0}, {0, 0, 0}}, 100)) << "a ray without a direction";
    // A NaN reach finds nothing, whereas an infinite one, checked next, counts as a ray without an
    // end.
    EXPECT_FALSE(far.Raycast(forward, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(far.Raycast(forward, std::numeric_limits<float>::infinity()));
}

TEST_F(Physics3D, GravityIsEngineWideAndOutlivesSceneLoads) {
    // Set before any scene is loaded, so the scene's world has to pick the value up when it is
    // made.
    Physics::Of(harness.engine()).gravity = {0, -60, 0};
    auto build = [&](Scene& s) { MakeBody(s, "Box", {0, 100, 0}, nullptr); };
    Load(build);
    harness.StepSeconds(0.5);
    // From rest, 60 * 0.5 s gives a speed of 30. The box falls only about 7.5 units from y = 100
    // and there is no floor, so nothing disturbs the reading. The tolerance of 1.5 allows for
    // 0.025 s of error in time.
    EXPECT_NEAR(Get("Box").GetComponent<Rigidbody>()->velocity().y, -30.0f, 1.5f);

    Load(build);
    harness.StepSeconds(0.5);
    EXPECT_NEAR(Get("Box").GetComponent<Rigidbody>()->velocity().y, -30.0f, 1.5f) << "the new scene's world uses it";

    // Changed while the box is falling and with no reload, so the existing body must take the new
    // value: 9.81 * 0.5 adds about 4.9 to the 30 it already has.
    Physics::Of(harness.engine()).gravity = {0, -9.81f, 0};
    harness.StepSeconds(0.5);
    EXPECT_NEAR(Get("Box").GetComponent<Rigidbody>()->velocity().y, -30.0f - 4.9f, 1.5f) << "a change applies at once";
}

// The dice game: gravity 60, a die of scale 3 thrown from a spawn point with an impulse and a
// torque impulse, read once its squared speeds stay under 0.1.
class DiceThrow : public Physics3D, public ::testing::WithParamInterface<int> {};

TEST_P(DiceThrow, ADieThrownWithImpulseAndTorqueComesToRestWithOneFaceUp) {
    Physics::Of(harness.engine()).gravity = {0, -60, 0};
    Random& random = harness.engine().random;
    // Seeding comes before Load because the build function draws the die's starting rotation from
    // the same generator. A draw added or removed further on changes all values after it, and so
    // the throws being tested.
    random.Seed(uint64_t(GetParam()));
    Load([&](Scene& s) {
        MakeStaticBox(s, "Floor", {0, -2, 0}, {200, 4, 200}, nullptr);
        GameObject& die = MakeBody(s, "Die", {0, 12, 10}, nullptr);
        die.transform.localScale = {3, 3, 3};
        die.transform.localRotation = Quat::Euler(random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f),
                                                  random.Range(0.0f, 360.0f));
    });
    harness.Step();
    GameObject& die = Get("Die");
    Rigidbody& rb = *die.GetComponent<Rigidbody>();
    Vec3 p = die.transform.position();
    // The random offset is added to the die's position, so aim is a point measured from the world
    // origin, not a direction from the die.
    Vec3 aim = p + Vec3{0, 0.75f + 48 * random.Range(0.0f, 1.0f), -6 - 8 * random.Range(0.0f, 1.0f)};
    // Pushes against the vector from the origin to aim, with a strength from 90 to 160. With all
    // draws 0 and the die near (0, 12, 10), aim is about (0, 12.75, 4) and the impulse about (0,
    // -86, -27): mostly downwards.
    rb.AddForce(aim.Normalized() * -(90 + 70 * random.Range(0.0f, 1.0f)), ForceMode::Impulse);
    // The length of the scale vector, not one edge: sqrt(27), about 5.2, for a scale of 3. It
    // sizes both the torque here and the ray used to read the face.
    float s = die.transform.localScale.Length();
    rb.AddTorque({-50 * random.Range(0.0f, 1.0f) * s, -50 * random.Range(0.0f, 1.0f) * s,
                  -50 * random.Range(0.0f, 1.0f) * s},
                 ForceMode::Impulse);

    int stillFrames = 0;
    auto resting = [&] {
        bool still = rb.velocity().SqrLength() < 0.1f && rb.angularVelocity().SqrLength() < 0.1f;
        // One fast frame sets the count back to 0. Ten slow frames in a row are needed, because a
        // die can be slow for a moment at the top of a bounce or while balanced on an edge.
        stillFrames = still ? stillFrames + 1 : 0;
        return stillFrames >= 10;
    };
    ASSERT_TRUE(harness.StepUntil(resting, 60 * 20)) << "the die never came to rest";

    // Read the face the way the game does: a ray from above against the die's own collider.
    Collider& collider = *die.GetComponent<Collider>();
    // The ray starts about 10.4 above the centre and reaches about 15.6. The corners are only
    // about 2.6 from the centre, so it starts outside the die in any pose and reaches past its
    // middle.
    Vec3 top = die.transform.position() + Vec3{0, 2 * s, 0};
    auto hit = collider.Raycast({top, {0, -1, 0}}, 3 * s);
    ASSERT_TRUE(hit) << "the ray from above missed the die";
    // In the die's own space, a hit at the centre of a face normalises to a single axis, such as
    // (0, 1, 0). A die leaning at 45 degrees on an edge would give about (0, 0.71, 0.71) and fail
    // the 0.99 limit.
    Vec3 local = die.transform.InverseTransformPoint(hit->point).Normalized();
    float best = std::max({std::fabs(local.x), std::fabs(local.y), std::fabs(local.z)});
    EXPECT_GT(best, 0.99f) << "no face is up: local hit (" << local.x << ", " << local.y << ", " << local.z << ")";
    // A unit box at scale 3 has edges of 3, so lying flat on a floor whose top is at 0 puts its
    // centre at 1.5.
    EXPECT_NEAR(die.transform.position().y, 1.5f, 0.05f) << "the die lies on the floor";
    Physics::Of(harness.engine()).gravity = {0, -9.81f, 0};
}

INSTANTIATE_TEST_SUITE_P(Seeds, DiceThrow, ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8));

}  // namespace
}  // namespace sundral::test
