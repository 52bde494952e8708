// The dice game's autoplay: a tap in the play area, the result, Back.
#include <gtest/gtest.h>

#include "bonus/dice/dice_autoplay.h"
#include "tests/bonus/dice/dice_world.h"

namespace sundral {
namespace {

TEST(DiceAutoplay, TapsInThePlayAreaWaitsForTheResultAndGoesBack) {
    test::DiceWorld w;
    StartDiceAutoplay(w.h.engine());
    ASSERT_TRUE(w.h.StepUntil([&] { return w.h.engine().scene().name() == "Plumtide"; }, 60 * 30));
    EXPECT_GE(w.carrier(), 2000);
    EXPECT_LE(w.carrier(), 12000);
    EXPECT_EQ(Physics::Of(w.h.engine()).gravity, kNormalGravity);
}

}  // namespace
}  // namespace sundral
