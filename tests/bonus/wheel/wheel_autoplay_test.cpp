// The wheel's autoplay plays a visit as a player would: the offered turn, the prize, collect.
#include <gtest/gtest.h>

#include "bonus/wheel/wheel_autoplay.h"
#include "tests/bonus/wheel/wheel_world.h"

namespace sundral {
namespace {

using test::UniformSetup;
using test::WheelWorld;

TEST(WheelAutoplay, TakesTheOfferedTurnWaitsForThePrizeAndCollects) {
    const struct {
        const char* name;
        bool freeTurn, paidTurn;
        float carried;
    } cases[] = {{"free only", true, false, 400}, {"paid only", false, true, 400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WheelWorld w({.setup = UniformSetup(RewardType::Coin, 400, c.freeTurn, c.paidTurn)});
        w.h.engine().scenes.Register("Plumtide", [](Scene& s) { s.CreateObject("PlumtideProbe"); });
        StartWheelAutoplay(w.h.engine());
        ASSERT_TRUE(w.h.StepUntil([&] { return w.h.engine().scene().name() == "Plumtide"; }, 60 * 20));
        // The carrier holds the latest change and not the visit's balance: in the paid case the
        // prize of 400 replaces the -300 of the turn instead of adding up to 100.
        EXPECT_EQ(w.carrier(), c.carried);
        EXPECT_TRUE(w.h.log().Contains("You have won"));
    }
}

}  // namespace
}  // namespace sundral
