// The slot machine's ad moments reach the ad SDKs through the real ads manager on the profile:
// an interstitial on every return from an external game, at the end of a pick bonus and of the
// level-up banner; a rewarded video after each grant, the grant the same when no video shows.
#include <gtest/gtest.h>

#include "app/services_setup.h"
#include "core/camera.h"
#include "core/physics3d.h"
#include "platform/desktop/house_ads.h"
#include "slot/main/olvar_slots.h"
#include "slot/main/plumtide_scene.h"
#include "fixtures/temp_folder.h"
#include "tests/services/ads/ads_world.h"

namespace sundral::test {
namespace {

constexpr const char* kInterstitial = "mediation.Show(Interstitial)";
constexpr const char* kVideo = "mediation.Show(RewardedVideo)";

// "Plumtide" with the ads manager initialised for mediation interstitials and videos (or,
// with `videoSource` 1, no videos), an interstitial and a video always loaded.
class AdMomentsWorld {
public:
    explicit AdMomentsWorld(int videoSource = 2) : h({.seed = 7}), game(WireGameServices(h, SettingsWithoutServer())) {
        game.prefs->SetInt(prefkeys::kInterstitialSource, 2);
        game.prefs->SetInt(prefkeys::kVideoSource, videoSource);
        game.prefs->SetInt(prefkeys::kVideoSource2, 1);
        game.ads->mediationLoaded[MediationAdType::Interstitial] = true;
        h.LoadScene(std::string(kPlumtideScene), BuildPlumtide);
        h.Step();
        ConsentState& consent = ConsentState::Of(h.engine().runState);
        consent.AgreeBool = true;
        consent.windowClosed = true;
        EXPECT_TRUE(StepUntilAnswered(h, [&] { return ads().IsInitialized(); }));
        game.ads->calls.clear();
    }
    OlvarSlots& slots() { return *h.FindBehaviour<OlvarSlots>("SlotCamera"); }
    UserData& profile() { return *slots().userData; }
    Ads& ads() { return *static_cast<Ads*>(profile().ads.Get()); }
    size_t Count(const char* call) const { return game.ads->Count(call); }

    SceneHarness h;
    GameServices game;
};

TEST(AdMoments, EveryReturnFromAnExternalGameShowsAnInterstitial) {
    AdMomentsWorld w;
    for (bool UserData::*flag : {&UserData::isWheelScene, &UserData::isMemoryScene, &UserData::isHorceRace,
                                 // the dice game comes back through the memory game's flag
                                 &UserData::isMemoryScene}) {
        UserData& p = w.profile();
        const size_t before = w.Count(kInterstitial);
        p.*flag = true;
        p.inExternalBonusGame = true;
        w.h.engine().LoadScene(kPlumtideScene);
        w.h.Step(2);
        EXPECT_EQ(w.Count(kInterstitial), before + 1);
        EXPECT_FALSE(w.profile().inExternalBonusGame);
        w.profile().*flag = false;
    }
    w.h.engine().LoadScene(kPlumtideScene);
    w.h.Step(2);
    EXPECT_EQ(w.Count(kInterstitial), 4u) << "a plain reload of the machine shows none";
}

TEST(AdMoments, EveryThirdReturnFromTheDoubleUpShowsAnInterstitial) {
    AdMomentsWorld w;
    std::vector<size_t> shown;
    for (int back = 1; back <= 6; ++back) {
        w.profile().isDoubleWinScene = true;
        BetScore(w.h.engine().runState).setCoins(40);
        w.h.engine().LoadScene(kPlumtideScene);
        w.h.Step(2);
        shown.push_back(w.Count(kInterstitial));
    }
    EXPECT_EQ(shown, (std::vector<size_t>{0, 0, 1, 1, 1, 2}));
}

TEST(AdMoments, TheEndOfAPickBonusAndOfTheLevelUpBannerShowAnInterstitial) {
    AdMomentsWorld w;
    OlvarSlots& m = w.slots();
    w.profile().inBonusGame = true;
    m.StartSequence(m.EndBonusGame());
    ASSERT_TRUE(w.h.StepUntil([&] { return !w.profile().inBonusGame; }, 600));
    EXPECT_EQ(w.Count(kInterstitial), 1u);

    m.StartSequence(m.LevelChange());
    w.h.StepSeconds(6);
    EXPECT_EQ(w.Count(kInterstitial), 2u);
}

TEST(AdMoments, VideosFollowTheirGrantAndTheGrantIsTheSameWhenNoVideoShows) {
    for (int videoSource : {2, 1}) {
        SCOPED_TRACE(videoSource == 2 ? "videos from the mediation SDK" : "no videos");
        AdMomentsWorld w(videoSource);
        OlvarSlots& m = w.slots();
        UserData& p = w.profile();
        const size_t shown = videoSource == 2 ? 1 : 0;

        m.Doublepayout();
        EXPECT_TRUE(p.doubleWinPayout);
        EXPECT_EQ(w.Count(kVideo), shown);

        m.Morebonus();
        EXPECT_TRUE(p.isMoreBonus);
        m.MoreScater();
        EXPECT_TRUE(p.isMoreScatter);
        EXPECT_EQ(w.Count(kVideo), 3 * shown);

        const float coins = p.coins;
        m.GetCoin();
        EXPECT_FLOAT_EQ(p.coins, coins + 1000);
        EXPECT_EQ(w.Count(kVideo), 4 * shown);
    }
}

// The lowest screen point (pixels, origin bottom-left) of any of the machine's buttons.
float LowestControl(SceneHarness& h) {
    OlvarSlots& m = *h.FindBehaviour<OlvarSlots>("SlotCamera");
    Camera* camera = Camera::Main(h.engine());
    float lowest = 1e9f;
    for (const auto& button : m.buttonInfo) {
        GameObject* object = button.sprite.Get();
        auto* collider = object ? object->GetComponent<Collider>() : nullptr;
        if (!collider || !object->IsActiveInHierarchy()) continue;
        const Collider::Bounds b = collider->bounds();
        lowest = std::min(lowest, camera->WorldToScreenPoint(b.center - Vec3(0, b.size.y / 2, 0)).y);
    }
    return lowest;
}

TEST(HouseBanner, ThePortraitViewIsLaidOutAboveTheBannerSoItCoversNoControl) {
    // a short window, where the banner would cover the bottom row of buttons
    SceneHarness h({.screen = {480, 420}});
    auto services = SetUpServices(h.engine(), {.dataDir = h.dataDir()});
    ASSERT_TRUE(services);
    h.LoadScene(std::string(kPlumtideScene), BuildPlumtide);
    h.Step();
    const float without = LowestControl(h);
    ASSERT_LT(without, 50) << "the fault this guards against: the bottom buttons lie where the banner goes";

    ShowHouseAdWhenLoaded(h.engine(), services->houseAds, HouseAdKind::Banner);
    h.Step();
    ASSERT_TRUE(services->houseAds->View().banner);
    const Rect banner = services->houseAds->View().banner->rect;
    EXPECT_EQ(h.engine().screen.bottomInset, int(banner.y + banner.height));
    EXPECT_GE(LowestControl(h), banner.y + banner.height);
}

}  // namespace
}  // namespace sundral::test
