// Long runs through the Spin button: two hundred spins pressed as a player presses them keep the
// coin and experience accounts, and the autoplay driver plays, answers panels and reports.
#include <gtest/gtest.h>

#include <optional>

#include "slot/main/autoplay.h"
#include "slot/main/spin_press.h"
#include "tests/slot/main/machine_world.h"
#include "tests/support/press_object.h"

namespace sundral {
namespace {

using test::MachineWorld;

// The machine would take a press of Spin now. The offers that come up between spins (the
// bonus spin, double payouts) are declined: this run is about the spins' own coins.
bool TakesASpin(OlvarSlots& m) {
    for (GameObject* offer : {m.BonusSpinPanel.Get(), m.DoubleWinPanel.Get()})
        if (offer && offer->IsActiveSelf()) offer->SetActive(false);
    const UserData& p = *m.userData;
    return !m.spinning && !ReelsMoving(m) && !m.PressesBlocked() && p.scattersLeft == 0 && !p.scatterSpinning &&
           !m.Paytable->IsActiveSelf();
}

TEST(Autoplay, TwoHundredSpinsPressedThroughTheSpinButtonPayEveryBetAndCreditEveryWin) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    // plain line play: the scatter and bonus symbols become blanks that pay nothing
    for (int id : {8, 9}) {
        m.iconInfo[size_t(id)].iconType = IconType::Normal;
        m.iconInfo[size_t(id)].xTwo = m.iconInfo[size_t(id)].xThree = 0;
        m.iconInfo[size_t(id)].xFour = m.iconInfo[size_t(id)].xFive = 0;
    }
    w.MakeRich(100000);
    UserData& p = w.profile();
    const float start = p.coins;
    float bets = 0, wins = 0, rewards = 0;
    int paid = 0, won = 0;
    while (paid < 200) {
        ASSERT_TRUE(w.h.StepUntil([&] { return TakesASpin(m); }, 60 * 60)) << "after " << paid << " spins";
        const float before = p.coins, experience = p.experience;
        const int level = p.level;
        const float cost = float(m.lineCount) * m.BetPerLine();
        ASSERT_TRUE(test::ClickObject(w.h, "Spin"));
        if (!m.spinning) {
            // an offer came up instead of the spin; it is declined and Spin pressed again
            ASSERT_TRUE(m.DoubleWinPanel->IsActiveSelf() || m.BonusSpinPanel->IsActiveSelf()) << "spin " << paid;
            continue;
        }
        ++paid;
        EXPECT_EQ(p.coins, before - cost) << "spin " << paid;
        EXPECT_EQ(p.experience, experience + cost) << "spin " << paid;
        bets += cost;
        ASSERT_TRUE(w.FinishSpin()) << "spin " << paid;
        ASSERT_TRUE(w.h.StepUntil([&] { return TakesASpin(m); }, 60 * 60))
            << "spin " << paid << " spinning " << m.spinning << " reels " << ReelsMoving(m) << " blocked "
            << m.PressesBlocked() << " free " << p.scattersLeft << p.scatterSpinning;
        const float win = m.SpinTotal();
        wins += win;
        won += win > 0;
        const float credited = p.coins - (before - cost);
        if (p.level == level)
            EXPECT_EQ(credited, win) << "spin " << paid << ": only the spin's win is credited";
        else
            rewards += credited - win;
    }
    EXPECT_GT(won, 20) << "the run must hold wins for the accounts to mean something";
    EXPECT_EQ(p.coins, start - bets + wins + rewards);
}

TEST(Autoplay, TheDriverPlaysItsSpinsAnswersAnOpenPanelAndReportsBalancedAccounts) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    w.MakeRich(5000);
    // a panel open when the run begins is answered the way a player answers it
    w.profile().review = true;
    m.RateUs->SetActive(true);
    std::optional<AutoplaySummary> result;
    StartAutoplay(w.h.engine(), {.spins = 12, .onFinished = [&](const AutoplaySummary& s) { result = s; }});

    ASSERT_TRUE(w.h.StepUntil([&] { return result.has_value(); }, 60 * 60 * 30));
    EXPECT_TRUE(w.h.engine().IsQuitRequested());
    EXPECT_FALSE(m.RateUs->IsActiveSelf());
    EXPECT_FALSE(w.profile().review);
    EXPECT_EQ(result->stoppedEarly, "");
    EXPECT_EQ(result->spins, 12);
    EXPECT_EQ(result->startBalance, 5000);
    EXPECT_EQ(result->finalBalance, w.profile().coins);
    EXPECT_GE(result->totalBet, 12 * 20.0f) << "every paid spin at 20 lines and the first step";
    EXPECT_FLOAT_EQ(result->startBalance - result->totalBet + result->totalWin + result->granted, result->finalBalance);
    EXPECT_FALSE(m.spinning);
    EXPECT_EQ(w.profile().scattersLeft, 0);
}

TEST(Autoplay, ARunTooPoorForItsNextSpinStopsEarlyWithItsAccounts) {
    MachineWorld w;
    // the top bet step costs 20 × 1000 a spin
    w.MakeRich(5000);
    w.profile().currentBet = 9;
    std::optional<AutoplaySummary> result;
    StartAutoplay(w.h.engine(), {.spins = 50, .onFinished = [&](const AutoplaySummary& s) { result = s; }});
    ASSERT_TRUE(w.h.StepUntil([&] { return result.has_value(); }, 60 * 60 * 60));
    EXPECT_NE(result->stoppedEarly, "");
    EXPECT_EQ(result->spins, 0);
    EXPECT_EQ(result->finalBalance, 5000);
    EXPECT_FLOAT_EQ(result->startBalance - result->totalBet + result->totalWin + result->granted, result->finalBalance);
}

TEST(Autoplay, TheSummaryLineShowsPlainNumbers) {
    const std::pair<AutoplaySummary, const char*> cases[] = {
        {{.spins = 200, .totalBet = 400, .totalWin = 350, .granted = 100, .startBalance = 1000, .finalBalance = 1050},
         "autoplay: spins 200, total bet 400, total win 350, granted 100, start balance 1000, final balance 1050"},
        {{.spins = 2, .totalBet = 5, .totalWin = 2.5, .granted = 0.5, .startBalance = 12345678, .finalBalance = 12345676},
         "autoplay: spins 2, total bet 5, total win 2.500, granted 0.500, start balance 12345678, final balance 12345676"},
        {{.spins = 1, .totalBet = 20, .totalWin = 0, .granted = 0, .startBalance = 1e12 + 1, .finalBalance = 1e12 - 20,
          .balanced = false},
         "autoplay: spins 1, total bet 20, total win 0, granted 0, start balance 1000000000001, final balance "
         "999999999980, accounts do not add up"},
    };
    for (const auto& [summary, line] : cases) EXPECT_EQ(SummaryLine(summary), line);
}

}  // namespace
}  // namespace sundral
