// 2D physics through the engine: bodies falling and resting, triggers, contacts between bodies,
// hiding and destroying objects in contact, kinematic bodies moved by transform, bad input, and
// the cascade machine's fifteen fast, non-rotating symbols landing on trap doors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/physics2d.h"
#include "tests/core/physics/contact_probe.h"
#include "tests/support/scene_harness.h"

namespace sundral::test {
namespace {

// Builds small 2D scenes through the harness, steps them, and checks positions, velocities and a
// log of callbacks. MakeBox turns one BoxSetup into an object with a collider, an optional body
// and a ContactProbe; the probes share the fixture's EventLog, so both sides of a contact can be
// read back as strings such as "Box.CollisionEnter2D(Floor)". A test loads its scene first, steps
// it, then looks objects up by name. CascadeDrop reuses the fixture but adds no probes to its
// symbols and judges them by position and speed alone.
struct BoxSetup {
    Vec2 position;
    Vec2 size{1, 1};
    // no Rigidbody2D when unset: a static collider
    std::optional<RigidbodyType2D> type;
    bool trigger = false;
};

// Passing null for events suits tests that read only positions or velocities; the probe is added
// all the same. The log is borrowed, not owned, and one log serves every box in a scene.
GameObject& MakeBox(Scene& scene, const std::string& name, const BoxSetup& setup, EventLog* events) {
    GameObject& o = scene.CreateObject(name);
    o.transform.localPosition = {setup.position.x, setup.position.y, 0};
    if (setup.type) o.AddComponent<Rigidbody2D>().bodyType = *setup.type;
    auto& box = o.AddComponent<BoxCollider2D>();
    box.size = setup.size;
    box.isTrigger = setup.trigger;
    o.AddComponent<ContactProbe>().events = events;
    return o;
}

class Physics2D : public ::testing::Test {
protected:
    SceneHarness harness;
    EventLog events;

    void Load(const std::function<void(Scene&)>& build) { harness.LoadScene("physics2d", build); }
    // Inactive objects are searched too, because several tests look up an object after hiding it.
    // The name must exist in the current scene, since the reference is formed from the pointer
    // right after the check.
    GameObject& Get(const std::string& name) {
        GameObject* o = harness.engine().scene().FindIncludingInactive(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    // Valid only for objects made with a body type: a static box has no Rigidbody2D to return.
    Rigidbody2D& Body(const std::string& name) { return *Get(name).GetComponent<Rigidbody2D>(); }
    // Asks the current scene on each call, so the result follows a later Load.
    Physics2DWorld& World() { return harness.engine().scene().System<Physics2DWorld>(); }
};

TEST_F(Physics2D, ABoxDroppedOnAStaticFloorComesToRestOnIt) {
    Load([&](Scene& s) {
        // The floor is 1 high and centred on 0, so its top is at 0.5. A unit box resting on it has
        // its centre at 0.5 + 0.5 = 1.0, the height expected below.
        MakeBox(s, "Floor", {.position = {0, 0}, .size = {20, 1}}, &events);
        MakeBox(s, "Box", {.position = {0, 5}, .type = RigidbodyType2D::Dynamic}, &events);
    });
    harness.StepSeconds(3);

    EXPECT_NEAR(Get("Box").transform.position().y, 1.0f, 0.03f) << "the box should sit on the floor's top at 0.5";
    EXPECT_LT(Body("Box").velocity().Length(), 0.01f);
    EXPECT_EQ(events.CountOf("Box.CollisionEnter2D(Floor)"), 1u);
    EXPECT_EQ(events.CountOf("Floor.CollisionEnter2D(Box)"), 1u);
    EXPECT_EQ(events.CountOf("Box.CollisionExit2D(Floor)"), 0u) << "a resting contact must not flicker";
}

TEST_F(Physics2D, ATriggerHearsEnterThenExitAsABodyFallsThroughIt) {
    Load([&](Scene& s) {
        MakeBox(s, "Gate", {.position = {0, 0}, .size = {4, 1}, .trigger = true}, &events);
        // The gate reaches from -0.5 to 0.5 and the ball's half height is 0.25, so they overlap
        // only while the ball's centre is between 0.75 and -0.75. A ball below -3 is well past the
        // exit.
        MakeBox(s, "Ball", {.position = {0, 3}, .size = {0.5f, 0.5f}, .type = RigidbodyType2D::Dynamic}, &events);
    });
    harness.StepSeconds(2);

    EXPECT_LT(Get("Ball").transform.position().y, -3.0f) << "a trigger must not hold the body up";
    EXPECT_EQ(events.CountOf("Gate.TriggerEnter2D(Ball)"), 1u);
    EXPECT_EQ(events.CountOf("Gate.TriggerExit2D(Ball)"), 1u);
    EXPECT_EQ(events.CountOf("Ball.TriggerEnter2D(Gate)"), 1u);
    EXPECT_EQ(events.CountOf("Ball.TriggerExit2D(Gate)"), 1u);
    EXPECT_LT(events.IndexOf("Gate.TriggerEnter2D(Ball)"), events.IndexOf("Gate.TriggerExit2D(Ball)"));
    // A trigger pair must be reported through the trigger hooks alone, never as a collision as
    // well.
    EXPECT_EQ(events.CountOf("Gate.CollisionEnter2D(Ball)"), 0u);
}

TEST_F(Physics2D, TwoBodiesThatKnockHearContactStartThenEndWithPointsAndVelocity) {
    Load([&](Scene& s) {
        // Without gravity, the velocity given to Left below is the only source of motion, so the
        // boxes meet squarely along x.
        s.System<Physics2DWorld>().SetGravity({0, 0});
        MakeBox(s, "Left", {.position = {-3, 0}, .type = RigidbodyType2D::Dynamic}, &events);
        MakeBox(s, "Right", {.position = {3, 0}, .type = RigidbodyType2D::Dynamic}, &events);
        // Both colliders get restitution 1, so the pair is elastic whichever way the two values
        // are combined.
        for (auto* name : {"Left", "Right"}) s.Find(name)->GetComponent<BoxCollider2D>()->restitution = 1;
    });
    // The facing sides are 5 apart (-2.5 to 2.5). At speed 6 they meet after about 0.83 s, which
    // leaves more than a second for the boxes to part and for the exits to arrive.
    Body("Left").SetVelocity({6, 0});
    harness.StepSeconds(2);

    for (const char* entry : {"Left.CollisionEnter2D(Right)", "Right.CollisionEnter2D(Left)",
                              "Left.CollisionExit2D(Right)", "Right.CollisionExit2D(Left)"})
        EXPECT_EQ(events.CountOf(entry), 1u) << entry;
    EXPECT_LT(events.IndexOf("Right.CollisionEnter2D(Left)"), events.IndexOf("Right.CollisionExit2D(Left)"));
    // equal masses, fully elastic: the velocities swap
    EXPECT_NEAR(Body("Left").velocity().x, 0.0f, 0.1f);
    EXPECT_NEAR(Body("Right").velocity().x, 6.0f, 0.1f);

    auto& right = *Get("Right").GetComponent<ContactProbe>();
    ASSERT_EQ(right.enters2D.size(), 1u);
    const Collision2D& hit = right.enters2D.front();
    EXPECT_EQ(hit.collider.Get(), Get("Left").GetComponent<BoxCollider2D>());
    EXPECT_EQ(hit.thisCollider.Get(), Get("Right").GetComponent<BoxCollider2D>());
    EXPECT_EQ(hit.rigidbody.Get(), &Body("Left"));
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts.front().normal.x, 1.0f, 1e-3f) << "the normal points away from the other body";
    // Right has not moved before the hit, so its left side is still at 3 - 0.5 = 2.5.
    EXPECT_NEAR(hit.contacts.front().point.x, 2.5f, 0.1f) << "on the right box's left side";
    // Left's 6 minus Right's 0 gives 6. Taken after the velocities swapped, the same difference
    // would be 0 - 6 = -6, so the sign shows which moment was recorded.
    EXPECT_NEAR(hit.relativeVelocity.x, 6.0f, 0.1f) << "the other's velocity minus the receiver's, before impact";
}

TEST_F(Physics2D, HidingAnObjectEndsItsContactsForThePartnerAndShowingItStartsThemAgain) {
    Load([&](Scene& s) {
        MakeBox(s, "Floor", {.position = {0, 0}, .size = {20, 1}}, &events);
        // The box starts exactly at its resting height, so contact begins without a fall and half
        // a second is plenty.
        MakeBox(s, "Box", {.position = {0, 1.0f}, .type = RigidbodyType2D::Dynamic}, &events);
    });
    harness.StepSeconds(0.5);
    ASSERT_EQ(events.CountOf("Floor.CollisionEnter2D(Box)"), 1u);

    Get("Box").SetActive(false);
    harness.Step(3);
    EXPECT_EQ(events.CountOf("Floor.CollisionExit2D(Box)"), 1u) << "the floor hears that the hidden box left";
    EXPECT_EQ(events.CountOf("Box.CollisionExit2D(Floor)"), 0u) << "a hidden object gets no calls";
    EXPECT_FALSE(Body("Box").IsSimulated());

    Get("Box").SetActive(true);
    harness.Step(3);
    // The log is never cleared in this test, so 2 means the first landing plus one new enter after
    // the box was shown again.
    EXPECT_EQ(events.CountOf("Floor.CollisionEnter2D(Box)"), 2u);
    EXPECT_NEAR(Get("Box").transform.position().y, 1.0f, 0.03f) << "the box comes back where it was hidden";

    // A hidden floor lets the box fall.
    Get("Floor").SetActive(false);
    harness.StepSeconds(1);
    // Here the box is the live side and hears the exit. Its own hiding earlier logged none for it,
    // so the total is 1.
    EXPECT_EQ(events.CountOf("Box.CollisionExit2D(Floor)"), 1u);
    EXPECT_LT(Get("Box").transform.position().y, -1.0f);
}

TEST_F(Physics2D, DestroyingAnObjectInContactDropsThePartnersExitAndLeavesNoContact) {
    Load([&](Scene& s) {
        MakeBox(s, "Floor", {.position = {0, 0}, .size = {20, 1}}, &events);
        MakeBox(s, "Box", {.position = {0, 1.0f}, .type = RigidbodyType2D::Dynamic}, &events);
        MakeBox(s, "Other", {.position = {4, 1.0f}, .type = RigidbodyType2D::Dynamic}, &events);
    });
    harness.StepSeconds(0.5);
    // Box spans x from -0.5 to 0.5 and Other from 3.5 to 4.5, so they never touch each other; the
    // two pairs are each box with the floor.
    ASSERT_EQ(World().TouchingPairCount(), 2u);

    harness.engine().Destroy(Get("Box"));
    harness.Step(3);
    EXPECT_EQ(harness.engine().scene().FindIncludingInactive("Box"), nullptr);
    EXPECT_EQ(events.CountOf("Floor.CollisionExit2D(Box)"), 0u) << "exits for a destroyed partner are dropped";
    EXPECT_EQ(World().TouchingPairCount(), 1u);
    // Floor and Other remain. The floor counts as a body here although it has no Rigidbody2D.
    EXPECT_EQ(World().BodyCount(), 2u);
}

TEST_F(Physics2D, ACallbackThatDestroysItsPartnerAtOnceStopsTheDeliveryToIt) {
    Load([&](Scene& s) {
        MakeBox(s, "Floor", {.position = {0, 0}, .size = {20, 1}}, &events);
        GameObject& box = MakeBox(s, "Box", {.position = {0, 2}, .type = RigidbodyType2D::Dynamic}, &events);
        // The floor is reported first or second depending on Box2D's order; either way the box's
        // callback removes it, so the floor must hear nothing after that.
        box.GetComponent<ContactProbe>()->onEnter = [](ContactProbe& self) {
            // The null check covers a repeated call: once the floor is gone the lookup finds
            // nothing and the callback does no more.
            if (GameObject* floor = self.engine().scene().Find("Floor")) self.engine().DestroyImmediate(*floor);
        };
    });
    harness.StepSeconds(1.5);

    EXPECT_EQ(events.CountOf("Box.CollisionEnter2D(Floor)"), 1u);
    EXPECT_EQ(harness.engine().scene().FindIncludingInactive("Floor"), nullptr);
    EXPECT_LT(Get("Box").transform.position().y, 0.0f) << "with the floor gone the box falls on";
    EXPECT_EQ(World().TouchingPairCount(), 0u);
}

TEST_F(Physics2D, AKinematicBodyMovedByItsTransformPassesThroughStaticTriggers) {
    // The wheel's pointer: a kinematic collider swept across the chunks' trigger areas.
    Load([&](Scene& s) {
        MakeBox(s, "Chunk", {.position = {0, 0}, .size = {1, 1}, .trigger = true}, &events);
        MakeBox(s, "Pointer", {.position = {-3, 0}, .size = {0.2f, 0.2f}, .type = RigidbodyType2D::Kinematic}, &events);
    });
    GameObject& pointer = Get("Pointer");
    for (int i = 0; i < 60; ++i) {
        // Sixty moves of 0.1 take the pointer from -3 to 3. The two shapes overlap while its
        // centre is within 0.6 of the chunk's (0.5 + 0.1), so the pointer spends about a dozen
        // steps inside and cannot jump over the chunk. Those steps must still give one enter and
        // one exit, not one per step.
        pointer.transform.localPosition.x += 0.1f;
        harness.Step();
    }
    EXPECT_NEAR(pointer.transform.position().x, 3.0f, 1e-3f) << "a kinematic body goes where its transform is set";
    EXPECT_EQ(events.CountOf("Chunk.TriggerEnter2D(Pointer)"), 1u);
    EXPECT_EQ(events.CountOf("Chunk.TriggerExit2D(Pointer)"), 1u);
    EXPECT_EQ(events.CountOf("Pointer.TriggerEnter2D(Chunk)"), 1u);
}

TEST_F(Physics2D, AnImpulseChangesVelocityByItOverTheMass) {
    struct Case {
        float mass;
        Vec2 impulse;
        Vec2 velocity;
    };
    // The expected velocity is impulse / mass: 4 / 1 = 4, 4 / 2 = 2 and 3 / 0.5 = 6.
    for (const Case& c : {Case{1, {4, 0}, {4, 0}}, Case{2, {4, 0}, {2, 0}}, Case{0.5f, {0, 3}, {0, 6}}}) {
        Load([&](Scene& s) {
            s.System<Physics2DWorld>().SetGravity({0, 0});
            // The box has an area of 6, so a mass derived from its size instead of the component's
            // field would give 4 / 6 in the first case and fail.
            MakeBox(s, "Box", {.position = {0, 0}, .size = {2, 3}, .type = RigidbodyType2D::Dynamic}, nullptr)
                .GetComponent<Rigidbody2D>()
                ->mass = c.mass;
        });
        harness.Step();
        // The velocity is read with no step in between, so the impulse has to take effect inside
        // the call.
        Body("Box").AddForce(c.impulse, ForceMode2D::Impulse);
        EXPECT_NEAR(Body("Box").velocity().x, c.velocity.x, 1e-4f) << "mass " << c.mass;
        EXPECT_NEAR(Body("Box").velocity().y, c.velocity.y, 1e-4f) << "mass " << c.mass;
    }
}

TEST_F(Physics2D, BadInputIsLoggedAndNeverCrashes) {
    Load([&](Scene& s) {
        MakeBox(s, "Floor", {.position = {0, 0}, .size = {20, 1}}, &events);
        // Only the width is zero; one bad dimension is enough for the whole collider to be
        // refused. The box is above the floor, so it would land there if it had a working shape.
        MakeBox(s, "Flat", {.position = {0, 3}, .size = {0, 1}, .type = RigidbodyType2D::Dynamic}, &events);
        MakeBox(s, "Box", {.position = {3, 3}, .type = RigidbodyType2D::Dynamic}, &events);
        s.CreateObject("Round").AddComponent<CircleCollider2D>().radius = std::numeric_limits<float>::quiet_NaN();
    });
    float nan = std::numeric_limits<float>::quiet_NaN();
    Body("Box").SetVelocity({nan, 0});
    // No message is checked for this force. Its rejection shows in the landing height at the end:
    // had a NaN reached the body's y, EXPECT_NEAR would fail, because comparisons with NaN are
    // false.
    Body("Box").AddForce({0, nan}, ForceMode2D::Impulse);
    harness.StepSeconds(2);

    EXPECT_TRUE(harness.log().Contains("PHYSICS2D: a collider on Flat has a zero or non-finite size"));
    EXPECT_TRUE(harness.log().Contains("PHYSICS2D: a collider on Round has a zero or non-finite size"));
    EXPECT_TRUE(harness.log().Contains("PHYSICS2D: non-finite velocity for Box ignored"));
    EXPECT_LT(Get("Flat").transform.position().y, -5.0f) << "a zero-size collider collides with nothing";
    EXPECT_NEAR(Get("Box").transform.position().y, 1.0f, 0.03f) << "the box ignored the bad values and landed";
}

// The cascade machine: five trap doors, fifteen symbols with gravity scale 15 and frozen rotation
// dropped column by column, three per column.
class CascadeDrop : public Physics2D {
protected:
    // Edge length of the square symbols. Door width, column spacing and drop spacing derive from
    // it, so changing it scales the layout sideways and between rows, but not the doors' height or
    // the lowest drop height.
    static constexpr float kSymbol = 1.2f;

    void Build() {
        Load([&](Scene& s) {
            for (int c = 0; c < 5; ++c)
                MakeBox(s, "Door" + std::to_string(c), {.position = {ColumnX(c), -3}, .size = {kSymbol, 0.3f}}, nullptr);
            for (int c = 0; c < 5; ++c)
                for (int k = 0; k < 3; ++k) {
                    GameObject& o = s.CreateObject("Symbol" + std::to_string(c) + std::to_string(k));
                    // Rows start 1.25 * 1.2 = 1.5 apart, at y = 6, 7.5 and 9. That leaves a gap of
                    // 0.3 between symbols, so each column lands one symbol after another instead
                    // of as a single block.
                    o.transform.localPosition = {ColumnX(c), 6 + k * 1.25f * kSymbol, 0};
                    auto& rb = o.AddComponent<Rigidbody2D>();
                    rb.gravityScale = 15;
                    rb.freezeRotation = true;
                    o.AddComponent<BoxCollider2D>().size = {kSymbol, kSymbol};
                }
        });
    }
    // Centres the five columns on x = 0: -2.52, -1.26, 0, 1.26, 2.52. The pitch of 1.26 leaves
    // 0.06 between symbols 1.2 wide, so neighbouring columns do not rub against each other.
    static float ColumnX(int c) { return (c - 2) * 1.05f * kSymbol; }
    // Column and row are joined without a separator, so "Symbol21" is column 2, row 1. The names
    // stay unique only while both indices are single digits.
    Rigidbody2D& Symbol(int c, int k) { return Body("Symbol" + std::to_string(c) + std::to_string(k)); }
};

TEST_F(CascadeDrop, FifteenFastSymbolsSettleOnTheDoorsStackedThreeHigh) {
    Build();
    harness.StepSeconds(1.0);

    float doorTop = -3 + 0.15f;
    for (int c = 0; c < 5; ++c)
        for (int k = 0; k < 3; ++k) {
            Rigidbody2D& rb = Symbol(c, k);
            Vec3 p = rb.transform().position();
            EXPECT_LT(rb.velocity().Length(), 0.05f) << "symbol " << c << k << " still moving";
            // With the door top at -2.85, the rows must rest at -2.25, -1.05 and 0.15. Row k = 0
            // is the lowest at the start and has to stay the lowest.
            EXPECT_NEAR(p.y, doorTop + kSymbol * (k + 0.5f), 0.05f) << "symbol " << c << k << " not stacked";
            EXPECT_NEAR(p.x, ColumnX(c), 1e-3f) << "symbol " << c << k << " drifted sideways";
            EXPECT_NEAR(rb.transform().eulerAngles().z, 0.0f, 1e-3f) << "frozen rotation turned";
        }
}

TEST_F(CascadeDrop, HidingTheDoorsLetsEverySymbolFallOutOfView) {
    Build();
    harness.StepSeconds(1.0);
    // The symbols have been at rest, and Box2D can put resting bodies to sleep, so hiding a door
    // must also set the stack above it moving again.
    for (int c = 0; c < 5; ++c) Get("Door" + std::to_string(c)).SetActive(false);
    harness.StepSeconds(1.0);
    // The top row settles at about 0.15, so it has to fall more than 20 units within the second.
    for (int c = 0; c < 5; ++c)
        for (int k = 0; k < 3; ++k) EXPECT_LT(Symbol(c, k).transform().position().y, -20.0f) << c << k;
}

}  // namespace
}  // namespace sundral::test
