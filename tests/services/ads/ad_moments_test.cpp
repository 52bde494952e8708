// The slot machine's ad moments reach the ad SDKs through the real ads manager on the profile:
// an interstitial on every return from an external game, at the end of a pick bonus and of the
// level-up banner; a rewarded video after each grant, the grant the same when no video shows.
#include <gtest/gtest.h>

#include "slot/main/olvar_slots.h"
#include "slot/main/plumtide_scene.h"
#include "tests/platform/temp_folder.h"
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

}  // namespace
}  // namespace sundral::test
