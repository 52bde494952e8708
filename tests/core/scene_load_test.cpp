// Scene loads are all or nothing: the new scene is built aside, and a builder that throws leaves
// the old scene running, is logged with the scene's name, and makes the load report false.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/core/probe.h"
#include "tests/support/scene_harness.h"

namespace sundral::test {
namespace {

class SceneLoadTest : public ::testing::Test {
public:
    Journal journal;  // outlives the harness: behaviours write to it while they are destroyed
    SceneHarness h;

    Probe& AddProbe(Scene& scene, const std::string& label) {
        auto& p = scene.CreateObject(label).AddComponent<Probe>();
        p.journal = &journal;
        p.label = label;
        return p;
    }
    // A builder that makes a behaviour and a copy of a template, then throws.
    void RegisterBroken(const std::string& name) {
        h.engine().scenes.Register(name, [this](Scene& s) {
            AddProbe(s, "half");
            h.engine().Instantiate({"prop", [this](GameObject& o) {
                                        auto& p = o.AddComponent<Probe>();
                                        p.journal = &journal;
                                        p.label = "copy";
                                    }});
            throw std::runtime_error("the machine file is missing");
        });
    }
    void LoadOld() {
        h.LoadScene("Old", [this](Scene& s) { AddProbe(s, "old"); });
        h.Step();
        journal.entries.clear();
    }
};

TEST_F(SceneLoadTest, AThrowingBuilderLeavesTheOldSceneRunningAndTheLoadReportsFalse) {
    LoadOld();
    const size_t behaviours = h.engine().BehaviourCount();
    RegisterBroken("Broken");

    EXPECT_FALSE(h.engine().LoadSceneNow("Broken"));
    EXPECT_EQ(h.engine().scene().name(), "Old");
    EXPECT_NE(h.Find("old"), nullptr);
    EXPECT_EQ(h.Find("half"), nullptr) << "the half-built scene is gone";
    EXPECT_EQ(h.Find("prop(Clone)"), nullptr);
    EXPECT_EQ(h.engine().BehaviourCount(), behaviours);
    EXPECT_EQ(h.log().Count("SCENE: building Broken failed: the machine file is missing; staying in Old"), 1u);
    // nothing of the old scene was torn down, and nothing half-built ever started
    EXPECT_EQ(journal.CountOf("old.OnDisable") + journal.CountOf("old.OnDestroy"), 0u);
    EXPECT_EQ(journal.CountOf("half.Awake"), 0u);

    h.Step();
    EXPECT_EQ(journal.CountOf("old.Update"), 1u) << "the old scene runs on";
    EXPECT_EQ(journal.CountOf("half.Update"), 0u);
}

TEST_F(SceneLoadTest, AThrowingBuilderAskedForDuringAFrameIsLoggedAtTheSwapAndTheOldSceneRunsOn) {
    LoadOld();
    RegisterBroken("Broken");
    EXPECT_TRUE(h.engine().LoadScene("Broken")) << "the name is known; the build fails later";
    h.Step();
    EXPECT_EQ(h.engine().scene().name(), "Old");
    EXPECT_TRUE(h.log().Contains("SCENE: building Broken failed"));
    h.Step();
    EXPECT_EQ(journal.CountOf("old.Update"), 2u);
}

TEST_F(SceneLoadTest, TheBuilderRunsBeforeTheOldSceneGoesAndTheNewSceneWakesAfterIt) {
    LoadOld();
    std::string sceneDuringBuild;
    bool oldAliveDuringBuild = false;
    Ref<GameObject> old(h.engine().scene().Find("old"));
    h.engine().scenes.Register("New", [&](Scene& s) {
        sceneDuringBuild = h.engine().scene().name();
        oldAliveDuringBuild = old.IsValid();
        journal.Add("builder", "ran");
        AddProbe(s, "new");
    });
    ASSERT_TRUE(h.engine().LoadSceneNow("New"));
    EXPECT_EQ(sceneDuringBuild, "New") << "objects the builder makes go into the new scene";
    EXPECT_TRUE(oldAliveDuringBuild);
    EXPECT_FALSE(old);
    EXPECT_LT(journal.IndexOf("builder.ran"), journal.IndexOf("old.OnDestroy"));
    EXPECT_LT(journal.IndexOf("old.OnDestroy"), journal.IndexOf("new.Awake"));
}

}  // namespace
}  // namespace sundral::test
