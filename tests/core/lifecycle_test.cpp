// The order of behaviour hooks over a behaviour's life, activation and the frame phases.
#include <gtest/gtest.h>

#include "tests/core/probe.h"
#include "tests/support/scene_harness.h"

namespace sundral::test {
namespace {

// Probes write each hook they receive to a journal, and the tests compare that journal with the
// expected order. A scene builder adds the probes, waking them as the load ends, and every step
// then runs one frame: Start where it is due, Update, LateUpdate and OnGUI. Tests that care only
// about later events take a step and clear the journal first. Changes of activation, pause and
// shutdown are made directly between steps.
class LifecycleTest : public ::testing::Test {
public:
    Journal journal;  // outlives the harness: behaviours write to it while they are destroyed
    SceneHarness h;

    // Meant for use inside a scene builder, where Awake is held back until the builder ends.
    // Elsewhere Awake could run before the journal and label are set.
    Probe& AddProbe(Scene& scene, const std::string& label, GameObject* parent = nullptr) {
        auto& p = scene.CreateObject(label, parent).AddComponent<Probe>();
        p.journal = &journal;
        p.label = label;
        return p;
    }
};

TEST_F(LifecycleTest, AwakeSeesBuilderFieldsAndComesBeforeStartBeforeTheFirstUpdate) {
    Probe* probe = nullptr;
    h.LoadScene("s", [&](Scene& s) {
        probe = &AddProbe(s, "a");
        probe->configured = 7;  // set after AddComponent, as scene builders do
    });
    EXPECT_EQ(probe->seenInAwake, 7);
    // No step has been taken yet, so these two entries come from the load itself, while Start
    // waits for the first frame.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    h.Step();
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                                         "a.LateUpdate", "a.OnGUI"}));
}

TEST_F(LifecycleTest, ABehaviourMadeDuringAnUpdateStartsOnTheNextFrame) {
    struct Spawner : Behaviour {
        // Spawner reaches the journal through this pointer, which is why the fixture's members are
        // public and not protected.
        LifecycleTest* test = nullptr;
        bool spawned = false;
        void Update(float) override {
            if (spawned) return;
            spawned = true;
            // A template, so the journal is set before Awake runs.
            ObjectTemplate late{"late", [this](GameObject& o) {
                                    auto& p = o.AddComponent<Probe>();
                                    p.journal = &test->journal;
                                    p.label = "late";
                                }};
            engine().Instantiate(late);
        }
    };
    h.LoadScene("s", [&](Scene& s) { s.CreateObject("spawner").AddComponent<Spawner>().test = this; });
    h.Step();
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    h.Step();
    // Entries 0 and 1 were written when the copy was made, so Start and Update at 2 and 3 are the
    // first things it does in the next frame.
    EXPECT_EQ(journal.IndexOf("late.Start"), 2);
    EXPECT_EQ(journal.IndexOf("late.Update"), 3);
}

TEST_F(LifecycleTest, InactiveObjectsGetNoCallsUntilActivated) {
    GameObject* parent = nullptr;
    h.LoadScene("s", [&](Scene& s) {
        parent = &s.CreateObject("parent");
        parent->SetActive(false);
        AddProbe(s, "child", parent);
    });
    h.Step(3);
    EXPECT_TRUE(journal.entries.empty());

    // The child's own flag was never touched; it was inactive through its parent. Awake and
    // OnEnable run within this call, before any step.
    parent->SetActive(true);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    h.Step();
    EXPECT_EQ(journal.CountOf("child.Start"), 1u);
    EXPECT_EQ(journal.CountOf("child.Update"), 1u);

    parent->SetActive(false);
    EXPECT_EQ(journal.entries.back(), "child.OnDisable");
    size_t before = journal.entries.size();
    h.Step(2);
    EXPECT_EQ(journal.entries.size(), before);
    EXPECT_FALSE(h.Find("child"));
    EXPECT_TRUE(h.engine().scene().FindIncludingInactive("child"));
}

TEST_F(LifecycleTest, UpdatesRunInCreationOrderAndDisabledBehavioursAreSkipped) {
    Probe* second = nullptr;
    h.LoadScene("s", [&](Scene& s) {
        AddProbe(s, "first");
        second = &AddProbe(s, "second");
        AddProbe(s, "third");
    });
    h.Step();
    journal.entries.clear();
    second->SetEnabled(false);
    h.Step();
    // OnDisable is written by SetEnabled itself, ahead of the frame. Each phase then finishes for
    // all enabled probes before the next begins.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"second.OnDisable", "first.Update", "third.Update",
                                                         "first.LateUpdate", "third.LateUpdate", "first.OnGUI",
                                                         "third.OnGUI"}));
}

TEST_F(LifecycleTest, PauseResumeAndQuitReachEveryLiveBehaviour) {
    h.LoadScene("s", [&](Scene& s) {
        AddProbe(s, "a");
        // b is inactive before it could wake, so it gets no hook at all, not even OnDestroy at
        // shutdown.
        AddProbe(s, "b").gameObject().SetActive(false);
    });
    h.Step();
    journal.entries.clear();
    h.engine().SetPaused(true);
    h.engine().SetPaused(true);  // no change, no second call
    h.engine().SetPaused(false);
    h.engine().Shutdown();
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a.Pause", "a.Resume", "a.Quit", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update(float) override { throw std::runtime_error("boom"); }
        std::string_view ClassName() const override { return "Thrower"; }
    };
    h.LoadScene("s", [&](Scene& s) {
        s.CreateObject("t").AddComponent<Thrower>();
        // Created after the thrower and so updated after it, which makes its Update proof that the
        // frame went on past the exception.
        AddProbe(s, "after");
    });
    h.Step();
    EXPECT_EQ(journal.CountOf("after.Update"), 1u);
    EXPECT_TRUE(h.log().Contains("ENGINE: Thrower on t failed in Update: boom"));
}

}  // namespace
}  // namespace sundral::test
