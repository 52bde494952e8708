// The level-up celebration after a spin (its reward, banner, held spins and interstitial), its
// wait while free spins or a bonus game run, the win banners and the coin shower that follows
// the shown balance.
#include <gtest/gtest.h>

#include <string>

#include "core/particles.h"
#include "core/text_mesh.h"
#include "core/ui.h"
#include "tests/slot/main/machine_world.h"

namespace sundral {
namespace {

using test::MachineWorld;

class CountingAds final : public Behaviour {
public:
    int interstitials = 0;
    void ShowInterstitial() { ++interstitials; }
    const CallTable* Calls() const override {
        static const CallTable table =
            CallTable::Of<CountingAds>({{"ShowInterstitial", &CountingAds::ShowInterstitial}}, Behaviour::Calls());
        return &table;
    }
    std::string_view ClassName() const override { return "CountingAds"; }
};

// Sets the profile so that the next spin's experience reaches level `level`.
void OneSpinBelowLevel(UserData& p, int level) {
    p.level = level - 1;
    p.experienceToLevel = p.experience + 1;
}

// Starts a spin and runs frames until its last reel has stopped (the end of the spin has run).
bool SpinToStop(MachineWorld& w) {
    OlvarSlots& m = w.slots();
    m.Spin(float(m.lineCount) * m.BetPerLine());
    if (!m.spinning) return false;
    return w.h.StepUntil([&] { return !m.reelInfo.back().spinning; });
}

std::string LevelText(OlvarSlots& m) {
    return m.nextLevel->transform.Find("Level Text")->gameObject().GetComponent<TextMesh>()->text;
}

TEST(LevelUp, LevelSevenPaysSevenHundredShowsTheBannerASecondAfterTheStopForFourSecondsAndHoldsSpins) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    UserData& p = w.profile();
    auto& ads = p.gameObject().AddComponent<CountingAds>();
    p.ads = &ads;
    w.MakeRich(50000);
    OneSpinBelowLevel(p, 7);

    ASSERT_TRUE(SpinToStop(w));
    EXPECT_EQ(p.level, 7);
    EXPECT_FALSE(p.isNextLevel) << "celebrated once";
    const float atStop = p.coins;
    const float winShown = m.totalPayout;

    w.h.StepSeconds(0.9);
    EXPECT_FALSE(m.nextLevel->IsActiveSelf());
    EXPECT_EQ(p.coins, atStop);
    EXPECT_TRUE(m.spinning) << "spins are held from the stop on";

    w.h.StepSeconds(0.2);
    EXPECT_TRUE(m.nextLevel->IsActiveSelf());
    EXPECT_EQ(LevelText(m), "7");
    EXPECT_EQ(m.NextLevelCoins->text, "700 coins");
    EXPECT_EQ(p.coins, atStop + 700);
    EXPECT_LT(p.fluxCoins, p.coins) << "the reward is counted up";
    EXPECT_EQ(m.totalPayout, winShown + 700);
    EXPECT_TRUE(m.displayWinningEffects);

    // a request during the banner is refused: nothing is taken, no reel moves
    const float before = p.coins;
    m.Spin(float(m.lineCount) * m.BetPerLine());
    EXPECT_EQ(p.coins, before);
    EXPECT_FALSE(m.reelInfo.front().spinning);

    w.h.StepSeconds(3.7);
    EXPECT_TRUE(m.nextLevel->IsActiveSelf());
    EXPECT_TRUE(m.spinning);
    EXPECT_EQ(ads.interstitials, 0);

    w.h.StepSeconds(0.3);
    EXPECT_FALSE(m.nextLevel->IsActiveSelf());
    EXPECT_FALSE(m.spinning);
    EXPECT_EQ(ads.interstitials, 1) << "an interstitial closes the celebration";
    EXPECT_TRUE(SpinToStop(w)) << "spins are taken again";
}

TEST(LevelUp, ALevelReachedDuringFreeSpinsOrABonusGameWaitsForALaterSpinOutsideThem) {
    struct Case {
        const char* name;
        bool UserData::*flag;
    };
    const Case cases[] = {{"free spins", &UserData::scatterSpinning}, {"a bonus game", &UserData::inBonusGame}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MachineWorld w;
        OlvarSlots& m = w.slots();
        UserData& p = w.profile();
        w.MakeRich(50000);
        OneSpinBelowLevel(p, 3);

        m.Spin(float(m.lineCount) * m.BetPerLine());
        ASSERT_TRUE(m.spinning);
        // the feature starts while the reels travel; free spins have more to come
        p.*c.flag = true;
        p.scattersLeft = c.flag == &UserData::scatterSpinning ? 4 : 0;
        ASSERT_TRUE(w.h.StepUntil([&] { return !m.reelInfo.back().spinning; }));
        const float coins = p.coins;
        EXPECT_TRUE(p.isNextLevel);
        EXPECT_FALSE(m.spinning);
        w.h.StepSeconds(1.5);
        EXPECT_FALSE(m.nextLevel->IsActiveSelf());
        EXPECT_EQ(p.coins, coins) << "no reward yet";

        p.*c.flag = false;
        p.scattersLeft = 0;
        w.h.StepSeconds(2);
        ASSERT_TRUE(SpinToStop(w));
        w.h.StepSeconds(1.1);
        EXPECT_TRUE(m.nextLevel->IsActiveSelf());
        EXPECT_EQ(LevelText(m), "3");
        EXPECT_EQ(m.NextLevelCoins->text, "300 coins");
    }
}

TEST(WinBanners, AFiveOfAKindThatIsAlsoABigWinShowsOnlyItsOwnBannerForItsTime) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    w.MakeRich();
    // every cell shows the one symbol: five of a kind on every line, far above 200 bets per line
    m.iconInfo = test::OneSymbolTable(500);

    ASSERT_TRUE(SpinToStop(w));
    EXPECT_TRUE(m.ifFiveOfKind);
    EXPECT_TRUE(m.displayWinningEffects) << "it is a big win too";
    EXPECT_TRUE(m.fiveOfKind->IsActiveSelf());
    w.h.StepSeconds(2.0);
    EXPECT_TRUE(m.fiveOfKind->IsActiveSelf());
    EXPECT_FALSE(m.bigWin->IsActiveSelf());
    w.h.StepSeconds(0.2);
    EXPECT_FALSE(m.fiveOfKind->IsActiveSelf());
    EXPECT_FALSE(m.bigWin->IsActiveSelf());
}

TEST(WinBanners, TheBigWinBannerShowsTheWinForThreeSeconds) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    m.StartSequence(m.ShowBigWin(4321.5f));
    EXPECT_TRUE(m.bigWin->IsActiveSelf());
    EXPECT_EQ(m.bigWinText->text, "4321.5");
    w.h.StepSeconds(2.9);
    EXPECT_TRUE(m.bigWin->IsActiveSelf());
    w.h.StepSeconds(0.2);
    EXPECT_FALSE(m.bigWin->IsActiveSelf());
}

TEST(CoinShower, RainsExactlyWhileTheShownBalanceCountsUpDuringTheWinningEffects) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    UserData& p = w.profile();
    ParticleSystem& shower = *m.coinShower;
    w.h.Step();
    EXPECT_FALSE(shower.isEmitting());

    // a count-up outside the winning effects brings no coins
    p.AddCoins(3000, true, m.BetStep());
    w.h.Step();
    EXPECT_FALSE(shower.isEmitting());
    ASSERT_TRUE(w.h.StepUntil([&] { return p.fluxCoins == p.coins; }));

    m.displayWinningEffects = true;
    p.AddCoins(3000, true, m.BetStep());
    w.h.Step();
    EXPECT_TRUE(shower.isEmitting());
    ASSERT_TRUE(w.h.StepUntil([&] { return p.fluxCoins == p.coins; }));
    w.h.Step();
    EXPECT_FALSE(shower.isEmitting()) << "the coins stop once the balance has arrived";
}

}  // namespace
}  // namespace sundral
