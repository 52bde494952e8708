// The way in: the start-up scene picks the consent screen or the title by the stored answer, the
// title's loading bar fills at 50 a second at least and then loads the machine, and every load is
// one log line.
#include <gtest/gtest.h>

#include <optional>

#include "core/ui.h"
#include "flow/loading_bar.h"
#include "profile/pref_keys.h"
#include "services/ads/consent_state.h"
#include "tests/flow/flow_world.h"

namespace sundral {
namespace {

using test::FlowWorld;

// Frames until the current scene is `name`; empty when it is not reached within `limit`.
std::optional<int> FramesUntilScene(FlowWorld& w, std::string_view name, int limit = 1000) {
    for (int frame = 0; frame <= limit; ++frame) {
        if (w.SceneName() == name) return frame;
        w.h.Step();
    }
    return std::nullopt;
}

TEST(StartUp, TheStoredConsentAnswerPicksTheConsentScreenOrTheTitleWhichReachesTheMachineInTwoSeconds) {
    struct Case {
        const char* name;
        std::optional<int> resultGdpr;
        std::string_view next;
    };
    const Case cases[] = {
        {"first launch", std::nullopt, scenes::kConsent},
        {"answered", 1, scenes::kEntry},
        {"any non-zero answer", 7, scenes::kEntry},
        {"zero stored", 0, scenes::kConsent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowWorld w;
        if (c.resultGdpr) w.prefs->SetInt(prefkeys::kResultGdpr, *c.resultGdpr);
        ASSERT_TRUE(w.h.LoadScene(std::string(scenes::kStartUp)));
        w.h.Step();
        EXPECT_EQ(w.SceneName(), c.next) << "decided on the start-up scene's first frame";
        if (c.next != scenes::kEntry) continue;
        // 100 units at 50 a second: 120 frames of 1/60 s, one more where float steps fall short
        const auto frames = FramesUntilScene(w, scenes::kPlumtide);
        ASSERT_TRUE(frames);
        EXPECT_GE(*frames, 120);
        EXPECT_LE(*frames, 122);
        EXPECT_EQ(w.h.log().Count("SCENE: loaded \"TessaroDemo\""), 1u);
        EXPECT_EQ(w.h.log().Count("SCENE: loaded \"Plumtide\""), 1u);
    }
}

// A scene with only a loading bar and its image, configured with `speed`; the run's consent step
// is over.
struct BarScene {
    explicit BarScene(FlowWorld& w, float speed) {
        ConsentState::Of(w.h.engine().runState).windowClosed = true;
        w.h.LoadScene("Bar", [this, speed](Scene& scene) {
            auto& image = scene.CreateObject("Canvas").AddComponent<Canvas>().gameObject().CreateChild("Fill").AddComponent<UIImage>();
            image.fillMethod = FillMethod::Horizontal;
            auto& bar = scene.CreateObject("LobbyX").AddComponent<LobbyX>();
            bar.speed = speed;
            bar.currentAmount = 40;
            bar.LoadingBar = image;
            this->bar = bar;
            fill = image;
        });
    }
    Ref<LobbyX> bar;
    Ref<UIImage> fill;
};

TEST(LoadingBar, ABarSlowerThanFiftyRunsAtFiftyAndItsFillShowsTheProgressUntilTheMachineLoads) {
    struct Case {
        float configured;
        float runs;
    };
    for (const Case c : {Case{10, 50}, Case{50, 50}, Case{-5, 50}, Case{80, 80}}) {
        SCOPED_TRACE(c.configured);
        FlowWorld w;
        BarScene scene(w, c.configured);
        EXPECT_FLOAT_EQ(scene.bar->currentAmount, 0) << "every load starts empty";
        w.h.Step(30);
        EXPECT_FLOAT_EQ(scene.bar->speed, c.runs);
        EXPECT_NEAR(scene.bar->currentAmount, c.runs * 0.5f, 1e-3f);
        EXPECT_NEAR(scene.fill->fillAmount, scene.bar->currentAmount / 100, 1e-6f);
        const auto frames = FramesUntilScene(w, scenes::kPlumtide);
        ASSERT_TRUE(frames);
        EXPECT_NEAR(30 + *frames, 100 / c.runs * 60, 2);
    }
}

TEST(LoadingBar, TheFillStaysWithinZeroAndOneAndAFullBarKeepsAskingForTheMachine) {
    FlowWorld w;
    w.h.engine().scenes = SceneRegistry{};
    BarScene scene(w, 50);
    scene.bar->currentAmount = 250;
    w.h.Step();
    EXPECT_FLOAT_EQ(scene.fill->fillAmount, 1);
    EXPECT_EQ(w.SceneName(), "Bar") << "with no machine registered the title stays";
    w.h.Step(3);
    EXPECT_EQ(w.h.log().Count("SCENE: no scene named Plumtide"), 4u) << "asked again on every frame";
    scene.bar->currentAmount = -30;
    w.h.Step();
    EXPECT_FLOAT_EQ(scene.fill->fillAmount, 0);
}

TEST(TitleScreen, MakesTheProfileAsItsObjectsAreCreatedAndKeepsTheOneThatExists) {
    FlowWorld w;
    ASSERT_TRUE(w.h.LoadScene(std::string(scenes::kEntry)));
    auto players = w.h.engine().FindGameObjectsWithTag("Player");
    ASSERT_EQ(players.size(), 1u) << "before the first frame";
    EXPECT_EQ(players[0]->name, "UserData(Clone)");
    GameObject* made = players[0];
    w.h.Step(30);
    w.h.LoadScene(std::string(scenes::kEntry));
    players = w.h.engine().FindGameObjectsWithTag("Player");
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0], made);
    auto* bar = w.h.FindBehaviour<LobbyX>("LobbyX");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->currentAmount, 0) << "a reload starts the bar again";
}

}  // namespace
}  // namespace sundral
