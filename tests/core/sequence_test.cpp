// Timed sequences: when waits resume, nesting, stopping and destruction mid-wait.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "tests/core/probe.h"
#include "tests/support/scene_harness.h"

namespace sundral::test {
namespace {

// Its sequences record each step they reach and the frame it happened in, so the tests can check
// both order and timing.
class Runner : public Behaviour {
public:
    std::vector<std::string> events;
    // Grows in step with events: the same index gives a mark and its frame. Clear both together
    // when the frames are read afterwards.
    std::vector<uint64_t> frames;
    bool flag = false;

    void Mark(const std::string& what) {
        events.push_back(what);
        frames.push_back(engine().time.frameCount);
    }
    Sequence WaitFor(float seconds) {
        Mark("begin");
        co_await Wait(seconds);
        Mark("end");
    }
    // Half a second is 30 frames at 60 fps, the figure the nesting test expects.
    Sequence Inner() {
        Mark("inner.begin");
        co_await Wait(0.5f);
        Mark("inner.end");
    }
    Sequence Outer() {
        Mark("outer.begin");
        co_await Inner();
        Mark("outer.after-inner");
        co_await NextFrame();
        Mark("outer.end");
    }
    // Never waits; the co_return is what makes it a coroutine.
    Sequence Immediate() {
        Mark("immediate");
        co_return;
    }
    Sequence AwaitsImmediate() {
        co_await Immediate();
        Mark("after-immediate");
    }
    Sequence WaitsForFlag() {
        // The condition reads the member through this each time it is tested, so a test can set
        // the flag from outside while the sequence waits.
        co_await Until([this] { return flag; });
        Mark("flag");
    }
    // The name is taken by value so that it lives in the coroutine's frame. A reference to the
    // caller's temporary string would dangle after the first wait.
    Sequence Forever(std::string name) {
        while (true) {
            Mark(name);
            co_await NextFrame();
        }
    }
};

class SequenceTest : public ::testing::Test {
protected:
    SceneHarness h;
    Runner* runner = nullptr;
    void SetUp() override {
        h.LoadScene("s", [&](Scene& s) { runner = &s.CreateObject("runner").AddComponent<Runner>(); });
        h.Step();  // frame 1
    }
};

TEST_F(SequenceTest, AWaitResumesOnTheFirstFrameAtOrAfterItsTime) {
    struct Case {
        float seconds;
        uint64_t framesLater;
    };
    // At 60 fps: 3.1 s is 186 frames and 0.1 s is 6, however the float steps round;
    // 0 waits for the next frame; 0.01 s is less than a frame.
    for (Case c : {Case{3.1f, 186}, Case{0.1f, 6}, Case{0.0f, 1}, Case{0.01f, 1}, Case{1.0f, 60}}) {
        // The checks below read entries 0 and 1, so marks from the previous case must go first.
        runner->events.clear();
        runner->frames.clear();
        uint64_t startFrame = h.engine().time.frameCount;
        runner->StartSequence(runner->WaitFor(c.seconds));
        // Stops at the second mark. The limit of 1000 frames, well above the longest wait of 186,
        // keeps a wait that never resumes from hanging the test.
        ASSERT_TRUE(h.StepUntil([&] { return runner->events.size() == 2; }, 1000)) << c.seconds;
        EXPECT_EQ(runner->frames[0], startFrame) << "a sequence runs at once up to its first wait";
        EXPECT_EQ(runner->frames[1] - startFrame, c.framesLater) << "wait of " << c.seconds << " s";
    }
}

// Counted from the start, the five marks fall on frames 0, 0, 30, 30 and 31: only the inner wait
// and the NextFrame cost time.
TEST_F(SequenceTest, ANestedSequenceRunsToItsEndBeforeTheCallerGoesOn) {
    uint64_t start = h.engine().time.frameCount;
    runner->StartSequence(runner->Outer());
    h.StepSeconds(1.0);
    EXPECT_EQ(runner->events, (std::vector<std::string>{"outer.begin", "inner.begin", "inner.end",
                                                        "outer.after-inner", "outer.end"}));
    EXPECT_EQ(runner->frames[2] - start, 30u);
    EXPECT_EQ(runner->frames[3], runner->frames[2]) << "the caller resumes in the frame the nested one ends";
    EXPECT_EQ(runner->frames[4], runner->frames[3] + 1);
}

TEST_F(SequenceTest, ANestedSequenceThatNeverWaitsDoesNotCostAFrame) {
    uint64_t start = h.engine().time.frameCount;
    runner->StartSequence(runner->AwaitsImmediate());
    // No step has run yet, so the whole sequence finished inside StartSequence and is no longer
    // counted.
    EXPECT_EQ(runner->events, (std::vector<std::string>{"immediate", "after-immediate"}));
    EXPECT_EQ(runner->frames[1], start);
    EXPECT_EQ(h.engine().SequenceCount(), 0u);
}

TEST_F(SequenceTest, UntilResumesOnTheFrameItsConditionHolds) {
    runner->StartSequence(runner->WaitsForFlag());
    h.Step(5);
    EXPECT_TRUE(runner->events.empty());
    // Set between frames, so the very next step sees it and resumes the sequence.
    runner->flag = true;
    h.Step();
    EXPECT_EQ(runner->events, (std::vector<std::string>{"flag"}));
}

TEST_F(SequenceTest, SeveralRunAtOnceInStartOrderAndStopAllEndsThemAll) {
    runner->StartSequence(runner->Forever("a"));
    runner->StartSequence(runner->Forever("b"));
    h.Step();
    // The first "a" and "b" come from the two StartSequence calls, which run up to the first wait,
    // and the second pair from the step.
    EXPECT_EQ(runner->events, (std::vector<std::string>{"a", "b", "a", "b"}));
    runner->StopAllSequences();
    runner->events.clear();
    h.Step(3);
    EXPECT_TRUE(runner->events.empty());
    EXPECT_EQ(h.engine().SequenceCount(), 0u);
}

TEST_F(SequenceTest, StopSequenceEndsOnlyThatOne) {
    uint64_t a = runner->StartSequence(runner->Forever("a"));
    runner->StartSequence(runner->Forever("b"));
    // The id returned by StartSequence picks out the one to stop. Both have already marked once,
    // hence the clear before the step.
    runner->StopSequence(a);
    runner->events.clear();
    h.Step();
    EXPECT_EQ(runner->events, (std::vector<std::string>{"b"}));
}

TEST_F(SequenceTest, DestroyingTheOwnerMidWaitEndsItsSequences) {
    runner->StartSequence(runner->WaitFor(1.0f));
    // Waits inside its nested sequence, so the destruction has to end a caller and its inner
    // sequence as well as a plain wait.
    runner->StartSequence(runner->Outer());
    // The raw runner pointer dangles once the object is destroyed, so the check goes through a
    // Ref, which then reads as false.
    Ref<Runner> ref(runner);
    h.engine().Destroy(runner->gameObject());
    h.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(h.engine().SequenceCount(), 0u);
    h.StepSeconds(2.0);  // nothing resumes into the freed behaviour (ASan would tell)
}

TEST_F(SequenceTest, DeactivatingTheObjectEndsItsSequencesButDisablingTheBehaviourDoesNot) {
    runner->StartSequence(runner->Forever("a"));
    runner->SetEnabled(false);
    runner->events.clear();
    h.Step();
    // A disabled behaviour's sequence still resumes once per frame; only deactivating its object,
    // below, ends it.
    EXPECT_EQ(runner->events.size(), 1u);
    runner->gameObject().SetActive(false);
    runner->events.clear();
    h.Step();
    EXPECT_TRUE(runner->events.empty());
    EXPECT_EQ(h.engine().SequenceCount(), 0u);
}

TEST_F(SequenceTest, ASequenceThatDestroysItsOwnerAtOnceFinishesItsStepSafely) {
    struct SelfDestroyer : Behaviour {
        Sequence Run() {
            co_await NextFrame();
            // Destroys the behaviour while its own sequence is running, so the coroutine's frame
            // must last until this call returns. Nothing of the behaviour is touched afterwards.
            engine().DestroyImmediate(*this);
        }
    };
    SelfDestroyer* s = nullptr;
    h.LoadScene("s2", [&](Scene& scene) { s = &scene.CreateObject("s").AddComponent<SelfDestroyer>(); });
    s->StartSequence(s->Run());
    h.Step(3);
    EXPECT_EQ(h.engine().SequenceCount(), 0u);
}

// Failures: said once, with the owning behaviour's class and object, as a hook's are.
class Failing : public Behaviour {
public:
    bool caughtNested = false;
    int afterNested = 0;
    Sequence ThrowsInBody() {
        co_await NextFrame();
        throw std::runtime_error("body broke");
    }
    Sequence ThrowsInPredicate() {
        // The return type is spelled out because a lambda that only throws would otherwise be
        // deduced to return void, which is no condition.
        co_await Until([]() -> bool { throw std::runtime_error("predicate broke"); });
    }
    // Awaitable through IsReady and Result alone. It throws on the very first test, unlike
    // LatePoll.
    struct BrokenPoll {
        bool IsReady() const { throw std::runtime_error("poll broke"); }
        int Result() const { return 0; }
    };
    struct LatePoll {
        // ready on the first poll, which throws: the first test happens inside the body
        int* polls;
        // The first call sees 0 and answers false, so the sequence suspends. The second sees 1 and
        // throws, outside the body. The count is reached through a pointer because this method is
        // const.
        bool IsReady() const {
            if ((*polls)++ > 0) throw std::runtime_error("late poll broke");
            return false;
        }
        int Result() const { return 0; }
    };
    int polls = 0;
    Sequence ThrowsInPoll() { co_await LatePoll{&polls}; }
    // A failure in the nested sequence is rethrown at the co_await, so an ordinary catch handles
    // it and the caller goes on to count.
    Sequence CallsAThrowingSequence() {
        try {
            co_await ThrowsInBody();
        } catch (const std::runtime_error&) {
            caughtNested = true;
        }
        ++afterNested;
    }
    Sequence LetsANestedFailurePass() {
        co_await ThrowsInBody();
        // Reached only if the nested sequence ends without throwing.
        ++afterNested;
    }
    std::string_view ClassName() const override { return "Failing"; }
};

class SequenceFailureTest : public ::testing::Test {
protected:
    SceneHarness h;
    Failing* failing = nullptr;
    Runner* bystander = nullptr;
    void SetUp() override {
        h.LoadScene("s", [&](Scene& s) {
            failing = &s.CreateObject("machine").AddComponent<Failing>();
            bystander = &s.CreateObject("bystander").AddComponent<Runner>();
        });
        h.Step();
        // Keeps one healthy sequence running throughout, to show that another's failure does not
        // stop it.
        bystander->StartSequence(bystander->Forever("tick"));
    }
};

TEST_F(SequenceFailureTest, EachFailureIsLoggedOnceWithItsOwnerAndEndsOnlyItsSequence) {
    struct Case {
        const char* name;
        std::function<Sequence(Failing&)> start;
        const char* line;
    };
    const Case cases[] = {
        {"body", [](Failing& f) { return f.ThrowsInBody(); }, "ENGINE: Failing on machine failed in sequence: body broke"},
        {"Until", [](Failing& f) { return f.ThrowsInPredicate(); },
         "ENGINE: Failing on machine failed in Until predicate: predicate broke"},
        {"polled", [](Failing& f) { return f.ThrowsInPoll(); },
         "ENGINE: Failing on machine failed in polled wait: late poll broke"},
        {"nested", [](Failing& f) { return f.LetsANestedFailurePass(); },
         "ENGINE: Failing on machine failed in sequence: body broke"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the counts of one below belong to this failure alone.
        h.log().Clear();
        // LatePoll throws only from its second call on a fresh count, so the count starts again at
        // 0.
        failing->polls = 0;
        // Taken before the start and not assumed to be zero, because the bystander's sequence is
        // running too.
        const size_t running = h.engine().SequenceCount();
        failing->StartSequence(c.start(*failing));
        h.Step(4);
        EXPECT_EQ(h.log().Count(c.line), 1u);
        EXPECT_EQ(h.log().ErrorCount(), 1u) << "said once";
        EXPECT_EQ(h.engine().SequenceCount(), running) << "the failed sequence ended";
    }
    EXPECT_EQ(failing->afterNested, 0) << "an uncaught nested failure ends its caller too";
    const size_t ticks = bystander->events.size();
    h.Step();
    EXPECT_EQ(bystander->events.size(), ticks + 1) << "the other sequences go on";
}

TEST_F(SequenceFailureTest, AFailureInANestedSequenceReachesTheCallersCoAwait) {
    failing->StartSequence(failing->CallsAThrowingSequence());
    h.Step(3);
    EXPECT_TRUE(failing->caughtNested);
    EXPECT_EQ(failing->afterNested, 1);
    EXPECT_EQ(h.log().ErrorCount(), 0u) << "a failure the caller handles is not logged";
}

TEST_F(SequenceFailureTest, AnAwaitableThatThrowsOnItsFirstTestFailsInTheBody) {
    // The lambda is itself a coroutine. It captures nothing, so it does not matter that the lambda
    // object is gone after this statement. The log is checked without a step, as the failure
    // happens within StartSequence.
    failing->StartSequence([](Failing&) -> Sequence { co_await Failing::BrokenPoll{}; }(*failing));
    EXPECT_EQ(h.log().Count("ENGINE: Failing on machine failed in sequence: poll broke"), 1u)
        << "the first test runs inside the body, at the co_await";
}

TEST_F(SequenceTest, SequencesAreDeterministicUnderAFixedFrameTime) {
    // Each run gets its own harness and returns a copy of the frames before that harness is
    // destroyed. Two overlapping sequences are used so that their interleaving is compared as
    // well.
    auto run = [] {
        SceneHarness local;
        Runner* r = nullptr;
        local.LoadScene("s", [&](Scene& s) { r = &s.CreateObject("r").AddComponent<Runner>(); });
        r->StartSequence(r->Outer());
        r->StartSequence(r->WaitFor(0.7f));
        local.StepSeconds(2.0);
        return r->frames;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace sundral::test
