// The winnings carriers: one class-wide amount per class for the app run, shared by every
// instance, fresh in each engine, and Score's whole-number read.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "profile/carriers.h"
#include "tests/profile/profile_world.h"

namespace sundral::test {
namespace {

// Checks that a carrier's amount lives in a per-class record tied to a RunState: what one instance
// sets, another on the same run reads, while other classes keep theirs. The first two tests build
// carriers on a bare RunState, and the last goes through Launch and its engine.
TEST(Carriers, InstancesOfOneClassShareItsAmountAndGetCoinsCopiesIt) {
    RunState run;
    BetScore cardGame(run), slotMachine(run);
    cardGame.setCoins(640);
    EXPECT_FLOAT_EQ(slotMachine.tempCoins, 0) << "tempCoins changes only in getCoins";
    EXPECT_FLOAT_EQ(slotMachine.getCoins(), 640);
    EXPECT_FLOAT_EQ(slotMachine.tempCoins, 640);

    // the other classes keep their own amounts
    WheelScore wheel(run);
    MemoryScore memory(run);
    wheel.setCoins(-300);
    memory.setCoins(12000);
    EXPECT_FLOAT_EQ(WheelScore(run).getCoins(), -300);
    EXPECT_FLOAT_EQ(MemoryScore(run).getCoins(), 12000);
    EXPECT_FLOAT_EQ(BetScore(run).getCoins(), 640);
    EXPECT_FLOAT_EQ(Score(run).getCoins(), 0);
}

TEST(Carriers, ScoreReadsItsAmountCutTowardsZero) {
    RunState run;
    Score score(run);
    const struct {
        float stored;
        int read;
    } cases[] = {
        {1234.99f, 1234}, {-3.7f, -3}, {0.5f, 0}, {1e12f, std::numeric_limits<int>::max()},
        {-1e12f, std::numeric_limits<int>::min()}, {std::nanf(""), 0},
    };
    for (const auto& c : cases) {
        // Writing the shared record directly skips setCoins, so the case tests the read alone.
        // -3.7 must give -3, where rounding down would give -4; amounts beyond int stop at its
        // limits, and NaN reads as 0.
        Score::Class(run).coins = c.stored;
        EXPECT_EQ(score.getCoins(), c.read) << c.stored;
        EXPECT_EQ(score.tempCoins, c.read);
    }
}

// The inner block ends the first launch before the second starts, so an amount or flag kept in
// process-wide storage would show up in the second.
TEST(Carriers, EachAppRunStartsWithEmptyCarriersAndTheProfileSharesThem) {
    {
        Launch run;
        UserData& u = run.Start();
        u.betScore->setCoins(500);
        BetScore::Class(run.h.engine().runState).isBetGame = true;
        EXPECT_FLOAT_EQ(BetScore(run.h.engine().runState).getCoins(), 500);
    }
    Launch next;
    RunState& state = next.h.engine().runState;
    EXPECT_FLOAT_EQ(BetScore(state).getCoins(), 0);
    EXPECT_FALSE(BetScore::Class(state).isBetGame);
    EXPECT_FLOAT_EQ(WheelScore(state).getCoins(), 0);
    EXPECT_FLOAT_EQ(MemoryScore(state).getCoins(), 0);
    EXPECT_EQ(Score(state).getCoins(), 0);
}

}  // namespace
}  // namespace sundral::test
