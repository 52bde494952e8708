// The programmer-error tier: the mistakes the runtime asserts on, and the frame's stall clamp.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/assert.h"
#include "core/audio.h"
#include "core/null_services.h"
#include "tests/core/probe.h"
#include "tests/support/asserts.h"
#include "tests/support/scene_harness.h"

namespace sundral::test {
namespace {

// Calls `misuse` from its Update once `armed` is set.
class Misuser : public Behaviour {
public:
    // Set by the test after the scene has loaded, since it captures the test's harness.
    std::function<void()> misuse;
    bool armed = false;
    // Update runs inside Engine::Step, so whatever misuse calls is nested in a running frame.
    void Update(float) override {
        if (armed && misuse) misuse();
    }
    std::string_view ClassName() const override { return "Misuser"; }
};

TEST(Asserts, AnExpiredOrEmptyRefDereferencedTripsAnAssertWhileGetReadsNull) {
    SceneHarness h;
    GameObject* obj = nullptr;
    // The raw pointer is kept only to build the Ref and to destroy the object; after that it
    // dangles, and the test goes through the Ref alone.
    h.LoadScene("s", [&](Scene& s) { obj = &s.CreateObject("obj"); });
    Ref<GameObject> ref(obj);
    h.engine().DestroyImmediate(*obj);
    EXPECT_EQ(ref.Get(), nullptr);
    auto message = TrippedAssert([&] { (void)ref->name; });
    // Stops the test when no assert tripped, because the next line reads the message.
    ASSERT_TRUE(message);
    EXPECT_NE(message->find("destroyed object was dereferenced"), std::string::npos) << *message;
    EXPECT_TRUE(TrippedAssert([] { (void)*Ref<GameObject>(); })) << "an empty Ref";
}

TEST(Asserts, EngineBookkeepingMisusedFromAHookTripsAnAssert) {
    struct Case {
        const char* name;
        std::function<void(Engine&)> misuse;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"LoadSceneNow in a frame", [](Engine& e) { e.LoadSceneNow("s"); }, "LoadSceneNow was called during a frame"},
        {"Step in a frame", [](Engine& e) { e.Step(0.01f); }, "Step was called from inside a frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneHarness h;
        Misuser* misuser = nullptr;
        h.LoadScene("s", [&](Scene& s) { misuser = &s.CreateObject("m").AddComponent<Misuser>(); });
        // Capturing by reference is sound here: the harness and the case both outlive the steps
        // below that call it.
        misuser->misuse = [&h, &c] { c.misuse(h.engine()); };
        // An unarmed frame passes first, so the assert caught afterwards comes from the misuse and
        // not from the scene.
        h.Step();
        misuser->armed = true;
        auto message = TrippedAssert([&] { h.Step(); });
        ASSERT_TRUE(message);
        EXPECT_NE(message->find(c.message), std::string::npos) << *message;
    }
}

TEST(Asserts, AServiceReplacedByNothingTripsAnAssertAtTheNextFrame) {
    SceneHarness h;
    h.LoadScene("s", [](Scene&) {});
    // The assignment itself goes unchecked; the assert is expected from the next Step.
    h.engine().services.http = nullptr;
    auto message = TrippedAssert([&] { h.Step(); });
    ASSERT_TRUE(message);
    EXPECT_NE(message->find("a service was replaced by nothing"), std::string::npos) << *message;
}

TEST(Asserts, AnIndexOutsideItsTableTripsAnAssert) {
    std::vector<int> table{1, 2, 3};
    std::array<int, 2> fixed{4, 5};
    EXPECT_EQ(TableAt(table, 2), 3);
    EXPECT_EQ(TableAt(fixed, 1), 5);
    // Index 3 is the first one past a table of three, the nearest miss a bounds check can get
    // wrong.
    auto message = TrippedAssert([&] { (void)TableAt(table, 3); });
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, "index 3 lies outside a table of 3");
    // size_t(-1) wraps to the largest index, so a negative number turned into an index is caught
    // as too large.
    EXPECT_TRUE(TrippedAssert([&] { (void)TableAt(fixed, size_t(-1)); }));
}

TEST(Asserts, TheDescriptionNamesTheFileBelowTheSourceTreeTheLineAndTheCondition) {
    // The macro and the path join into one string literal; the description drops the source
    // directory and puts the condition in brackets after the message.
    const AssertFailure failure{SUNDRAL_SOURCE_DIR "/core/engine.cpp", 42, "x > 0", "x must be positive"};
    EXPECT_EQ(DescribeAssert(failure), "ASSERT: core/engine.cpp:42: x must be positive (x > 0)");
}

// A scene system that counts its fixed steps.
class StepCounter : public SceneSystem {
public:
    // The scene is accepted because the system is created through Scene::System, but counting
    // needs nothing from it.
    explicit StepCounter(Scene&) {}
    void FixedStep(float) override { ++steps; }
    int steps = 0;
};

TEST(FrameClamp, AStalledFrameGivesAtMostFiveFixedStepsAndATenthOfASecond) {
    SceneHarness h;
    StepCounter* counter = nullptr;
    h.LoadScene("s", [&](Scene& s) { counter = &s.System<StepCounter>(); });
    const double before = h.engine().time.time;

    // A frame of one second must be cut to 0.1 s, for the clock and deltaTime as well as for the
    // fixed steps.
    h.engine().Step(1.0f, false);
    EXPECT_EQ(counter->steps, 5);
    EXPECT_NEAR(h.engine().time.time - before, 0.1, 1e-6);
    EXPECT_FLOAT_EQ(h.engine().time.deltaTime, 0.1f);

    // the stall is dropped, not caught up: a normal frame after it runs its own share only
    counter->steps = 0;
    // If the lost 0.9 s were saved up, this frame would run extra steps to catch up; the limit of
    // two leaves room for a small remainder.
    h.engine().Step(0.02f, false);
    EXPECT_LE(counter->steps, 2);
}

TEST(NullServices, AFreshEngineHasEveryServiceAndTheStandInsAnswerPlainly) {
    SceneHarness h;
    Engine& e = h.engine();
    // An assert rather than an expectation, since the lines below dereference these services.
    ASSERT_TRUE(e.services.prefs && e.services.http && e.services.device && e.services.notifications &&
                e.services.audio && e.services.clock && e.services.bannerAds && e.services.mediationAds &&
                e.services.videoAds);
    // The cast turns the module into the same base pointer type as the service, so the comparison
    // is one of identity.
    EXPECT_EQ(e.services.audio.get(), static_cast<Audio*>(&e.Module<HeadlessAudio>()))
        << "one headless audio: the service is the module tests read";

    Prefs& prefs = *e.services.prefs;
    prefs.SetFloat("Coins", 12.5f);
    EXPECT_FLOAT_EQ(prefs.GetFloat("Coins"), 12.5f);
    // The stored 12.5 is neither rounded nor converted to 12, and the key still counts as present.
    EXPECT_EQ(prefs.GetInt("Coins"), 0) << "read as another type: the type's zero";
    EXPECT_TRUE(prefs.HasKey("Coins"));

    HttpFuture request = e.services.http->Get("http://example.org/");
    // The answer is there without a frame being stepped, so code waiting on a request does not
    // hang.
    EXPECT_TRUE(request.IsReady());
    EXPECT_EQ(request.Result().error, NullHttp::kNoClientError);

    Device& device = *e.services.device;
    EXPECT_FALSE(device.IsInternetReachable());
    EXPECT_FALSE(device.OpenUrl("https://example.org/"));
    EXPECT_EQ(device.ScreenSize(), Vec2(480, 800));
    device.Quit();
    // Quitting through the device only raises a request on the engine; the test process runs on.
    EXPECT_TRUE(e.IsQuitRequested());
    EXPECT_FALSE(e.services.bannerAds->IsInterstitialLoaded());
    EXPECT_FALSE(e.services.videoAds->IsAdAvailable());
}

}  // namespace
}  // namespace sundral::test
