// Spin: its refusals and the offers they still count, the bet taken at once and the win
// credited when the reels stop, experience, the bet step, and the spin music's fade-out.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "core/audio.h"
#include "slot/rules/evaluation.h"
#include "tests/slot/main/machine_world.h"

namespace sundral {
namespace {

using test::MachineWorld;

// One row of the refusal table. The name labels a failure, and arrange brings a fresh world into
// the refusing state, then hands back the cost the test asks for. Arranging may itself change the
// balance and the counters, so the test reads its baselines only after calling it.
struct RefusalCase {
    const char* name;
    // prepares the refusal; returns the cost of the refused request
    std::function<float(MachineWorld&)> arrange;
};

// Each case gets a world of its own, so no refusal carries counts, coins or a running spin into
// the next. The counters must rise by exactly one on the refused request, while the balance, the
// spinning flag and the reel objects stay as they were.
TEST(Spin, ARefusedRequestStillCountsTowardsTheBonusAndDoublePayoutOffers) {
    const RefusalCase cases[] = {
        {"too poor",
         [](MachineWorld& w) {
             // Both the balance and the shown balance are set, since the profile keeps them as two
             // fields. 10 coins cannot pay the 20 asked.
             w.profile().coins = w.profile().fluxCoins = 10;
             return 20.0f;
         }},
        {"during a spin",
         [](MachineWorld& w) {
             // This first spin is accepted: it takes 20 coins and leaves the reels turning, so the
             // test's own request for 20 is the one refused.
             w.slots().Spin(20);
             return 20.0f;
         }},
        {"during a bonus game",
         [](MachineWorld& w) {
             // Setting the flag is enough to stand for a bonus game; no game scene is loaded.
             w.profile().inBonusGame = true;
             return 20.0f;
         }},
        {"a cost that is not a number", [](MachineWorld&) { return std::numeric_limits<float>::quiet_NaN(); }},
        {"a negative cost", [](MachineWorld&) { return -500.0f; }},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        MachineWorld w;
        OlvarSlots& m = w.slots();
        // Arrange must run before the baselines below are read. In the case of a running spin its
        // own accepted request would otherwise show up as a second count and 20 missing coins.
        const float cost = c.arrange(w);
        const bool wasSpinning = m.spinning;
        const float coins = w.profile().coins;
        const int bonus = w.profile().counterBonus;
        const int doubleWin = w.profile().counterDoubleWin;
        // A reference to one cell's object on the first reel. It stops being valid when the object
        // is destroyed, so it reveals a reel rebuild even if the new cells look the same.
        Ref<GameObject> cell = m.reelInfo[0].slotOrder[3].sprite;

        m.Spin(cost);

        EXPECT_EQ(w.profile().counterBonus, bonus + 1);
        EXPECT_EQ(w.profile().counterDoubleWin, doubleWin + 1);
        EXPECT_EQ(w.profile().coins, coins) << "nothing is taken";
        EXPECT_EQ(m.spinning, wasSpinning);
        EXPECT_TRUE(cell.IsValid()) << "the reels are not rebuilt";
        EXPECT_EQ(m.isOutofMoney->IsActiveSelf(), coins < 100) << "the out-of-money panel shows below 100 coins";
    }
}

// The balance of 277 lies between two limits: below the 400 asked, so the spin is refused, yet
// above the 100 under which the out-of-money panel shows.
TEST(Spin, ASpinRefusedForItsCostSaysSoEveryTime) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    w.profile().coins = w.profile().fluxCoins = 277;
    ASSERT_FALSE(m.notEnoughCoins->IsActiveSelf());
    m.Spin(400);
    EXPECT_FALSE(m.spinning);
    EXPECT_TRUE(m.notEnoughCoins->IsActiveSelf()) << "the player is told why nothing happens";
    EXPECT_FALSE(m.isOutofMoney->IsActiveSelf()) << "277 coins are not out of money";
    // The two refusals come 1.5 seconds apart. At 2.5 seconds the first notice's two seconds are
    // over, so it is still up only because the second refusal restarted them; they end at 3.5, and
    // the last look is at 3.7.
    w.h.StepSeconds(1.5);
    m.Spin(400);
    w.h.StepSeconds(1.0);
    EXPECT_TRUE(m.notEnoughCoins->IsActiveSelf()) << "a second refusal keeps the notice up its own two seconds";
    w.h.StepSeconds(1.2);
    EXPECT_FALSE(m.notEnoughCoins->IsActiveSelf());
    m.Spin(20);
    EXPECT_TRUE(m.spinning) << "an affordable bet spins";
    EXPECT_FALSE(m.notEnoughCoins->IsActiveSelf());
}

TEST(Spin, AtALowBalanceTheOutOfMoneyPanelWaitsForTheReelsOfTheSpinThatWentOn) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    // 50 coins pay for a spin of 20 and leave 30, already under the limit of 100 while the reels
    // turn.
    w.profile().coins = w.profile().fluxCoins = 50;
    m.Spin(20);
    ASSERT_TRUE(m.spinning);
    EXPECT_FALSE(m.isOutofMoney->IsActiveSelf()) << "the spin is seen, not covered";
    ASSERT_TRUE(w.FinishSpin());
    // The win is drawn and may lift the 30 coins left to 100 or more, so the expectation follows
    // the balance after the stop and does not assume the panel.
    EXPECT_EQ(m.isOutofMoney->IsActiveSelf(), w.profile().coins < 100);
}

TEST(Spin, TheBonusSpinOfferWaitsForTheEndOfAFreeSpinSeries) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    w.MakeRich();
    // The counter is put at its threshold, so the running series is what holds the offer back, not
    // a count that is too low.
    w.profile().counterBonus = w.profile().nextBonus;
    w.profile().scattersLeft = 5;
    w.profile().scatterSpinning = true;
    // a losing free spin of the series
    for (auto& icon : m.iconInfo) icon.xTwo = icon.xThree = icon.xFour = icon.xFive = 0;
    m.Spin(0);
    ASSERT_TRUE(w.FinishSpin());
    EXPECT_FALSE(m.BonusSpinPanel->IsActiveSelf()) << "no offer while the series runs";
}

TEST(Spin, TheRequestThatShowsTheDoublePayoutOfferDoesNotSpinAndTheNextOneDoes) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    UserData& p = w.profile();
    ASSERT_EQ(p.nextDoubleWinPopup, 300);
    // One short of the threshold asserted above: the next request makes it 300, shows the offer
    // and sets the counter back to 0. The request after it then counts as 1.
    p.counterDoubleWin = 299;
    const float coins = p.coins;

    m.Spin(20);
    EXPECT_TRUE(m.DoubleWinPanel->IsActiveSelf());
    EXPECT_EQ(p.counterDoubleWin, 0);
    EXPECT_FALSE(m.spinning);
    EXPECT_EQ(p.coins, coins);

    m.Spin(20);
    EXPECT_TRUE(m.spinning);
    EXPECT_EQ(p.coins, coins - 20);
    EXPECT_EQ(p.counterDoubleWin, 1);
}

// The cost passed in is 0, so the experience cannot come from it. It comes from the bet step and
// the line count: 20 lines at 5 coins add 100.
TEST(Spin, AFreeSpinCostsNothingButAddsTheExperienceOfItsTotalBet) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    UserData& p = w.profile();
    p.currentBet = 2;  // 5 coins a line
    const float coins = p.coins, experience = p.experience;
    m.Spin(0);
    ASSERT_TRUE(m.spinning);
    EXPECT_EQ(p.coins, coins);
    EXPECT_EQ(p.experience, experience + 20 * 5);
}

// The step is stored as a float and used as an index, so it has to be brought into the table
// first. 42 goes to the last step and -3 to the first, 2.9 loses its fraction and plays step 2
// rather than 3, and a value that is not a number plays the first step.
TEST(Spin, ABetStepOutsideTheBetTablePlaysAtTheNearestStep) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    UserData& p = w.profile();
    w.MakeRich();
    const struct {
        float currentBet;
        float betPerLine;
    } cases[] = {{42, 1000}, {-3, 1}, {2.9f, 5}, {std::numeric_limits<float>::quiet_NaN(), 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currentBet);
        p.currentBet = c.currentBet;
        EXPECT_EQ(m.BetPerLine(), c.betPerLine);
        // Experience carries on from case to case, so the baseline is read again each time. The
        // first case alone adds 20 lines times 1000, or 20,000.
        const float experience = p.experience;
        ASSERT_TRUE(w.SpinAndStop());
        EXPECT_EQ(p.experience, experience + 20 * c.betPerLine);
    }
}

// The machine settles with the rules' evaluation of the window it shows, the code the simulator runs.
float RulesTotal(const OlvarSlots& m, bool doublePayout) {
    // The tables are built from the machine's own data at each call, so the total reflects its
    // present payouts and lines. It belongs to the window held in faceIcons, so compare it with
    // SpinTotal of the same spin, before another request draws a new window.
    const auto table = PayTable::FromIcons(m.iconInfo);
    const Paylines lines(m.linesInfo.lineInfo);
    return EvaluateSpin(table, m.faceIcons, lines, m.lineCount,
                        {.rules = Rules::Main, .payoutOrder = m.payoutOrder, .betPerLine = m.BetPerLine(),
                         .doublePayout = doublePayout})
        .total;
}

// The books are kept twice: each spin is checked against the balance just before it, and the sums
// of all bets and wins against the whole run. An error that cancels out over the run still fails
// at its own request.
TEST(Spin, OverManySpinsTheBalanceIsTheStartLessTheBetsPlusTheWinsCreditedAtEachStop) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    UserData& p = w.profile();
    w.MakeRich(100000);
    // no level is reached in this run: the level-up reward is its own test's
    p.experienceToLevel = 1e9f;
    // A float holds whole numbers exactly up to 16,777,216, so starting from 100,000 leaves ample
    // room for comparing balances with exact equality.
    const float startCoins = p.coins, startExperience = p.experience;
    double bets = 0, wins = 0;
    int spins = 0, refused = 0, winning = 0;
    for (int request = 0; request < 200; ++request) {
        const float before = p.coins;
        const float bet = float(m.lineCount) * m.BetPerLine();
        m.Spin(bet);
        if (!m.spinning) {
            // the double-payout offer comes on the 100th request of a new profile
            ++refused;
            EXPECT_EQ(p.coins, before);
            continue;
        }
        ++spins;
        // free spins and bonus games credit at their own times (their own tests): this run
        // keeps to ordinary spins
        m.tempScatter = 0;
        // Both are cleared after the request is accepted and before the reels stop, because the
        // stop is when they would set off free spins or a bonus game.
        m.tempBonusState = 0;
        EXPECT_EQ(p.coins, before - bet) << "the bet is taken at once";
        EXPECT_EQ(p.fluxCoins, p.coins) << "the shown balance drops with it";
        // The outcome is fixed on acceptance, so the total can be read while the reels still turn
        // and compared with the credit at the stop.
        const float win = m.SpinTotal();
        EXPECT_EQ(win, RulesTotal(m, false)) << "request " << request;
        EXPECT_EQ(m.totalPayout, 0) << "nothing is shown won while the reels run";
        w.h.Step(3);
        EXPECT_EQ(p.coins, before - bet) << "the win waits for the reels";
        ASSERT_TRUE(w.FinishSpin());
        EXPECT_EQ(p.coins, before - bet + win) << "request " << request;
        EXPECT_EQ(m.totalPayout, win);
        bets += bet;
        wins += win;
        winning += win > 0;
    }
    EXPECT_EQ(refused, 1);
    EXPECT_GT(winning, 20) << "the run covers winning spins";
    EXPECT_EQ(double(p.coins), double(startCoins) - bets + wins);
    EXPECT_EQ(double(p.experience), double(startExperience) + bets) << "experience grows by each total bet";
    EXPECT_EQ(spins, 199);
}

// The checks follow from two numbers, five seconds at full volume and then 0.08 less each second.
// Six seconds after the start one second of fading has passed, leaving about 0.52, between the two
// bounds.
TEST(SpinMusic, PlaysFiveSecondsFromTheSpinsStartThenFadesOutAndStops) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    AudioSource& music = *m.backgroundSpinAudio;
    EXPECT_FALSE(music.isPlaying());
    m.Spin(20);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FLOAT_EQ(music.volume, 0.6f);

    w.h.StepSeconds(4.9);
    EXPECT_FLOAT_EQ(music.volume, 0.6f) << "full volume for five seconds";
    w.h.StepSeconds(1.1);
    EXPECT_LT(music.volume, 0.6f);
    EXPECT_GT(music.volume, 0.5f) << "fading at 0.08 a second";
    EXPECT_TRUE(music.isPlaying());

    // the next spin brings it back to full volume
    ASSERT_FALSE(m.spinning);
    m.Spin(20);
    EXPECT_FLOAT_EQ(music.volume, 0.6f);
    // Fading from 0.6 at 0.08 a second takes 7.5 seconds after the first five; the last half
    // second is margin.
    w.h.StepSeconds(5 + 7.5 + 0.5);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(music.volume, 0);
}

}  // namespace
}  // namespace sundral
