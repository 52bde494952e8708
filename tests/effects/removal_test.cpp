// The pick-up and the self-removing effects: a character's body takes a pick-up and no other
// body does; a burst goes when its last spark has faded, not a frame sooner; the delayed and
// timed removals at their times, children left where they stood or taken along; AnimExit hides
// its object from a clip event; destroying an object while its effect waits ends cleanly.
#include <gtest/gtest.h>

#include <cmath>

#include "core/animation.h"
#include "core/particles.h"
#include "core/physics2d.h"
#include "effects/pickup.h"
#include "effects/self_removal.h"
#include "tests/support/scene_harness.h"

namespace sundral {
namespace {

using test::SceneHarness;

// A body on a kinematic 2D rigid body with a box collider at `x`.
GameObject& Body(Scene& s, std::string name, float x, bool character) {
    // Kinematic, so gravity does not pull it and its path follows from the velocity the test sets.
    // CharacterMovement is the one difference between a character and a rock.
    GameObject& o = s.CreateObject(std::move(name));
    o.transform.localPosition = {x, 0, 0};
    o.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    o.AddComponent<BoxCollider2D>().size = {0.5f, 0.5f};
    if (character) o.AddComponent<CharacterMovement>();
    return o;
}

TEST(Pickup, ACharactersBodyTakesItByTheEndOfThatFrameAndAnyOtherBodyLeavesIt) {
    for (bool character : {true, false}) {
        SCOPED_TRACE(character ? "character" : "rock");
        SceneHarness h;
        // Turns false once its object is destroyed, which is how these tests see a removal; it
        // must be checked before it is followed.
        Ref<GameObject> pickup;
        Rigidbody2D* mover = nullptr;
        CircleCollider2D* trigger = nullptr;
        h.LoadScene("Pickups", [&](Scene& s) {
            GameObject& gem = s.CreateObject("Gem");
            trigger = &gem.AddComponent<CircleCollider2D>();
            trigger->radius = 0.3f;
            gem.AddComponent<Pickup>();
            pickup = gem;
            mover = Body(s, "Mover", -3, character).GetComponent<Rigidbody2D>();
        });
        h.Step();
        EXPECT_TRUE(trigger->isTrigger) << "its collider became a trigger on the first frame";
        // Set after the first frame, when the collider is already a trigger. The box reaches 0.25
        // ahead and the gem 0.3 back, so they touch once the centre is at -0.55: 2.45 units at 3 a
        // second, about 0.82 s.
        mover->SetVelocity({3, 0});
        const bool reached = h.StepUntil([&] { return !pickup; }, 120);
        // The wait ends early when the gem goes and otherwise runs to its limit, so for the rock
        // the false result is the expected one.
        EXPECT_EQ(reached, character);
        if (!character) {
            EXPECT_TRUE(pickup->IsActiveSelf());
        }
    }
}

TEST(DestroyParticle, ABurstOfHalfASecondLivesHalfASecondAndNotAFrameLess) {
    SceneHarness h;
    Ref<GameObject> burst;
    h.LoadScene("Burst", [&](Scene& s) {
        GameObject& o = s.CreateObject("Burst");
        auto& emitter = o.AddComponent<ParticleSystem>();
        // No loop, no steady rate, one burst of 20 at time 0, and both ends of the lifetime range
        // equal: all the sparks die together at 0.5 s, which makes the frame of removal
        // predictable.
        emitter.settings.loop = false;
        emitter.settings.duration = 0.5f;
        emitter.settings.rateOverTime = 0;
        emitter.settings.bursts = {{0, 20}};
        emitter.settings.startLifetime = {0.5f, 0.5f};
        o.AddComponent<DestroyParticle>();
        burst = o;
    });
    int frames = 0;
    // The cap turns a burst that is never removed into a failed upper bound instead of an endless
    // loop.
    while (burst && frames < 200) {
        h.Step();
        ++frames;
    }
    // 30 frames of 1/60 s make 0.5 s; the emitter is seen spent in the frame after its last
    // particle died, and the object goes at that frame's end
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 32);
}

TEST(DestroyParticle, WithoutAnEmitterItLogsOneLineAndLeavesTheObject) {
    SceneHarness h;
    Ref<GameObject> object;
    h.LoadScene("Bare", [&](Scene& s) {
        object = s.CreateObject("Bare");
        object->AddComponent<DestroyParticle>();
    });
    // Several frames, so that both a late removal and a message repeated on each frame would show.
    h.Step(10);
    EXPECT_TRUE(object);
    EXPECT_EQ(h.log().Count("DestroyParticle on Bare has no emitter"), 1u);
}

TEST(DelayDestroy, TheObjectGoesAtItsDelayAfterTheFirstFrame) {
    SceneHarness h;
    Ref<GameObject> object;
    h.LoadScene("Delay", [&](Scene& s) {
        object = s.CreateObject("Spent");
        object->AddComponent<DelayDestroy>().delay = 0.5f;
    });
    // The wait starts on the first frame, so after 30 frames only 29/60 s, about 0.483 s, has
    // passed.
    h.Step(30);
    EXPECT_TRUE(object) << "0.5 s after the first frame is frame 31";
    h.Step();
    EXPECT_FALSE(object);
}

TEST(TimedObjectDestructor, DetachedChildrenStayAtTheirWorldPlacesAndOtherwiseGoWithTheirParent) {
    for (bool detach : {true, false}) {
        SCOPED_TRACE(detach);
        SceneHarness h;
        Ref<GameObject> parent, child;
        h.LoadScene("Timed", [&](Scene& s) {
            GameObject& o = s.CreateObject("Parent");
            o.transform.localPosition = {2, 1, 0};
            o.transform.localScale = {2, 2, 1};
            GameObject& c = o.CreateChild("Child");
            // The parent's scale of 2 and place at (2, 1) put the child at x = 2 + 2 * 0.5 = 3 and
            // y = 1 in the world.
            c.transform.localPosition = {0.5f, 0, 0};
            auto& destructor = o.AddComponent<TimedObjectDestructor>();
            destructor.timeOut = 0.25f;
            destructor.detachChildren = detach;
            parent = o;
            child = c;
        });
        // The two steps stop on either side of the 0.25 s timeout, at about 0.2 s and 0.3 s.
        h.StepSeconds(0.2);
        ASSERT_TRUE(parent);
        h.StepSeconds(0.1);
        EXPECT_FALSE(parent);
        EXPECT_EQ(bool(child), detach);
        // The child is followed only in this case, as otherwise it has gone with its parent.
        if (detach) {
            EXPECT_EQ(child->parent(), nullptr);
            // With no parent left, the local place has to be rewritten from 0.5 to 3. Keeping the
            // old local values would make the child jump.
            EXPECT_EQ(child->transform.position(), (Vec3{3, 1, 0})) << "where it stood in the world";
        }
    }
}

// Counts the calls by name an animation event makes, in order.
class EventProbe : public Behaviour {
public:
    std::vector<std::string> calls;
    void First() { calls.push_back("First"); }
    void Second() { calls.push_back("Second"); }
    // Maps the names used in clip events to methods; a handler missing from the table could not be
    // found by its name. The table is static, so it is built once and the returned pointer stays
    // good.
    const CallTable* Calls() const override {
        static const CallTable table =
            CallTable::Of<EventProbe>({{"First", &EventProbe::First}, {"Second", &EventProbe::Second}});
        return &table;
    }
};

TEST(AnimExit, TheEventAtTheClipsEndHidesTheObjectWhichShowsAgainWhenActivated) {
    SceneHarness h;
    Ref<GameObject> object;
    h.LoadScene("Exit", [&](Scene& s) {
        object = s.CreateObject("Pulse");
        auto clip = std::make_shared<AnimationClip>("Pulse");
        clip->AddKey(AnimatedProperty::LocalScale, 0, {1, 1, 1}).AddKey(AnimatedProperty::LocalScale, 0.5f, {2, 2, 1});
        // The event sits on the last key's time, the very end of the clip, where it must still
        // fire although the clip does not go on past it.
        clip->AddEvent(0.5f, "OnAnimEnd");
        auto& clips = object->AddComponent<Animation>();
        clips.AddClip(clip);
        clips.playAutomatically = true;
        object->AddComponent<AnimExit>();
    });
    // 29 frames stay short of the half second, and the two that follow carry the clip past its
    // end.
    h.Step(29);
    EXPECT_TRUE(object->IsActiveSelf());
    h.Step(2);
    ASSERT_TRUE(object) << "hidden, not destroyed";
    EXPECT_FALSE(object->IsActiveSelf());
    // Showing the object again proves that the event left it inactive but whole, ready for another
    // use.
    object->SetActive(true);
    EXPECT_TRUE(object->IsActiveInHierarchy());
}

TEST(AnimationEvents, EventsALongFramePassesAllFireInClipOrderOncePerPass) {
    // frames of 0.1 s, the longest the engine takes
    SceneHarness h({.frameTime = 0.1f});
    EventProbe* probe = nullptr;
    h.LoadScene("Events", [&](Scene& s) {
        GameObject& o = s.CreateObject("Animated");
        probe = &o.AddComponent<EventProbe>();
        auto clip = std::make_shared<AnimationClip>("Loop");
        clip->wrapMode = WrapMode::Loop;
        // added out of order: the clip keeps them by time
        clip->AddEvent(0.06f, "Second").AddEvent(0.02f, "First").AddKey(AnimatedProperty::LocalScale, 0.3f, {1, 1, 1});
        auto& clips = o.AddComponent<Animation>();
        clips.AddClip(clip);
        clips.Play("Loop");
    });
    h.Step();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"First", "Second"})) << "one frame passed both";
    // Frames 2 and 3 take the clip from 0.1 to 0.3 s, where there are no events. Frame 4 enters
    // the next pass and goes by 0.02 and 0.06 again.
    h.Step(2);
    EXPECT_EQ(probe->calls.size(), 2u) << "not again within the same pass";
    h.Step();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"First", "Second", "First", "Second"})) << "the next pass";
}

TEST(SelfRemoval, AnObjectDestroyedWhileItsEffectWaitsEndsTheWaitCleanly) {
    SceneHarness h;
    Ref<GameObject> delayed, timed;
    h.LoadScene("Waits", [&](Scene& s) {
        delayed = s.CreateObject("Delayed");
        delayed->AddComponent<DelayDestroy>().delay = 1;
        timed = s.CreateObject("Timed");
        timed->AddComponent<TimedObjectDestructor>().timeOut = 1;
    });
    // Lets both effects begin their waits of 1 s, so that the objects are destroyed in the middle
    // of them.
    h.Step(5);
    h.engine().Destroy(*delayed);
    h.engine().Destroy(*timed);
    // The destroyed objects are gone by the end of this frame, so the references are checked after
    // it.
    h.Step();
    EXPECT_FALSE(delayed);
    EXPECT_FALSE(timed);
    // Runs well beyond the 1 s both waits had left at most, so a wait that outlived its object
    // would have come due. The count of 0 shows that none is still held by the engine.
    h.StepSeconds(2);
    EXPECT_EQ(h.engine().SequenceCount(), 0u);
    EXPECT_EQ(h.log().ErrorCount(), 0u);
}

}  // namespace
}  // namespace sundral
