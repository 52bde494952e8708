// Free spins: three scatters give three free spins when the cascade has ended, the first two
// seconds later; a free spin costs nothing and earns the same experience; the controls but Lobby
// do nothing while spins are pending; at a low frame rate no free spin is lost.
#include <gtest/gtest.h>

#include "core/sprite.h"
#include "core/text_mesh.h"
#include "profile/play_statistics.h"
#include "profile/pref_keys.h"
#include "tests/slot/cascade/cascade_world.h"

namespace sundral {
namespace {

using test::CascadeWorld;

// Columns of different symbols (no line wins) with comets, the scatter, on the top row of
// columns 0, 2 and 4.
constexpr Board kThreeScatters{8, 0, 0, 1, 1, 1, 8, 2, 2, 3, 3, 3, 8, 4, 4};
constexpr Board kNoWin{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};

TEST(CascadeFreeSpins, ThreeScattersGiveThreeFreeSpinsAfterTheCascadeTheFirstTwoSecondsLater) {
    CascadeWorld w;
    ASSERT_TRUE(w.FirstBoardDown());
    DropSlots& m = w.slots();
    UserData& p = w.profile();
    w.MakeRich(1000);
    m.currentBet = 2;  // 0.5 a line: 10 for 20 lines
    const float experience = p.experience;
    w.ScriptBoard(kThreeScatters);
    for (int i = 0; i < 3; ++i) w.ScriptBoard(kNoWin);
    w.Spin();
    EXPECT_EQ(p.coins, 990) << "a paid spin costs 20 × 0.5";
    EXPECT_EQ(p.experience, experience + 10);
    ASSERT_TRUE(w.h.StepUntil([&] { return m.evaluations == 1; }, 300));
    EXPECT_EQ(m.FreeSpinsLeft(), 0) << "granted when the cascade has ended, not at the evaluation";
    ASSERT_TRUE(w.h.StepUntil([&] { return !m.dropping; }, 600));
    EXPECT_EQ(m.FreeSpinsLeft(), 3);
    EXPECT_EQ(w.prefs->GetInt(prefkeys::kCascadeFreeSpins), 3) << "owed in the store from the settlement on";
    EXPECT_EQ(w.Played("free_spins_start"), 1);
    const double granted = w.h.engine().time.time;
    w.h.Step();
    EXPECT_TRUE(m.scatterObject->IsActiveSelf());
    EXPECT_EQ(m.scatterCountObject->text, "3");

    // Pending: the Spin button, bet, lines and MaxBet do nothing.
    const int lines = m.lineCount, bet = m.currentBet;
    m.IncreaseBet();
    m.DecreaseLines();
    m.MaxBet();
    m.SpinButton();
    EXPECT_EQ(m.currentBet, bet);
    EXPECT_EQ(m.lineCount, lines);
    EXPECT_FALSE(m.dropping);

    ASSERT_TRUE(w.h.StepUntil([&] { return m.dropping; }, 300));
    EXPECT_NEAR(w.h.engine().time.time - granted, 2.0, 0.05) << "the first free spin starts two seconds later";
    EXPECT_EQ(m.FreeSpinsLeft(), 2);
    EXPECT_EQ(p.coins, 990) << "a free spin costs nothing";
    EXPECT_EQ(p.experience, experience + 20) << "and earns the same experience";
    ASSERT_TRUE(w.h.StepUntil([&] { return m.FreeSpinsLeft() == 0 && w.Idle(); }, 60 * 30));
    EXPECT_FALSE(m.scatterObject->IsActiveSelf());
    EXPECT_EQ(p.coins, 990);
    EXPECT_EQ(m.buttonInfo[0].sprite->GetComponent<SpriteRenderer>()->material().color.r, 1.0f)
        << "the buttons light up when no free spin is pending";
    EXPECT_EQ(w.prefs->GetInt(prefkeys::kCascadeFreeSpins), 0);

    // The statistics count one paid spin that hit a series and its three free spins.
    const PlayCounts& counts = StatisticsOf(w.h.engine()).session();
    EXPECT_EQ(counts.spinsPaid, 1);
    EXPECT_EQ(counts.freeSpins, 3);
    EXPECT_EQ(counts.seriesHit, 1);
    EXPECT_EQ(counts.bet, MilliCoins(10));
}

// The lobby left during a free spin that wins three more: the spins pending stay owed, and the
// free spin left in flight settles when the machine starts again, its three owed with them.
TEST(CascadeFreeSpins, LobbyStillLeavesWhileFreeSpinsArePendingAndTheyStayOwed) {
    CascadeWorld w;
    ASSERT_TRUE(w.FirstBoardDown());
    bool lobbyBuilt = false;
    w.h.engine().scenes.Register("Lobby", [&](Scene&) { lobbyBuilt = true; });
    DropSlots& m = w.slots();
    UserData& p = w.profile();
    p.cascadeFreeSpins = 2;
    m.scatterTimer = 0;
    w.ScriptBoard(kThreeScatters);
    ASSERT_TRUE(w.h.StepUntil([&] { return m.dropping && m.tempScatter == 3; }, 120));
    EXPECT_EQ(p.cascadeFreeSpins, 1);
    m.Lobby();
    w.h.Step();
    EXPECT_TRUE(lobbyBuilt);
    EXPECT_EQ(p.cascadeFreeSpins, 1) << "still owed: the machine plays them when it starts again";
    ASSERT_TRUE(p.SpinInFlight());

    w.h.LoadScene(std::string(kCascadeScene), BuildCascadeSlots);
    w.h.Step();
    EXPECT_FALSE(p.SpinInFlight());
    EXPECT_EQ(w.slots().FreeSpinsLeft(), 1 + 3);
    EXPECT_EQ(w.prefs->GetInt(prefkeys::kCascadeFreeSpins), 1 + 3);
    EXPECT_TRUE(w.h.log().Contains("settled with its win of 0 (0 paid before) and its 3 free spins"));
    ASSERT_TRUE(w.FirstBoardDown());
    EXPECT_EQ(w.h.log().ErrorCount(), 0u) << "the first board's end finds no spin of the old scene to settle";
}

// At 10 frames a second the gap between two landings of a cascade (1.1 s, a frame per cell,
// 1 s) passes the 3 s hold: the free spin comes due while the cascade still runs. It is taken
// once the machine is free, never counted and lost.
TEST(CascadeFreeSpins, AtTenFramesASecondNoFreeSpinIsLostInALongCascade) {
    CascadeWorld w({.seed = 20261224, .frameTime = 0.1f});
    ASSERT_TRUE(w.FirstBoardDown());
    DropSlots& m = w.slots();
    UserData& p = w.profile();
    w.MakeRich(1000);
    // Two free spins pending; the first one's board cascades (ruby's middle-row three, refilled
    // with no further win), so the second comes due between two of its landings.
    const long started = w.Played("spin_start");
    constexpr Board kMiddleThree{1, 0, 2, 2, 0, 4, 1, 0, 5, 3, 3, 3, 4, 4, 4};
    w.ScriptBoard(kMiddleThree);
    for (int symbol : {5, 4, 5}) m.nextSymbols.push_back(symbol);
    w.profile().cascadeFreeSpins = 2;
    m.scatterTimer = 0;
    const float coins = p.coins;
    ASSERT_TRUE(w.h.StepUntil([&] { return m.FreeSpinsLeft() == 0 && w.Idle(); }, 1000));
    EXPECT_EQ(w.Played("spin_start") - started, 2) << "both free spins were played";
    EXPECT_GE(p.coins, coins) << "free spins take no coins";
}

}  // namespace
}  // namespace sundral
