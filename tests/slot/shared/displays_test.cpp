// The shared displays: the refresh by "Update" + the display's name, and the number texts.
#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/particles.h"
#include "profile/user_data.h"
#include "slot/shared/displays.h"
#include "tests/slot/shared/parts_world.h"

namespace sundral {
namespace {

using test::PartsWorld;

TEST(SharedDisplays, EachDisplayIsRefreshedByTheOperationItsFunctionNames) {
    PartsWorld w;
    // The third row names an object that the scene does not have, so refreshing must pass over a
    // display without text.
    const std::vector<sundral::DisplayInfo> table{
        {{"Win", {}}, DisplayFunction::TotalWin},
        {{"Lines", {}}, DisplayFunction::LineCount},
        {{"Missing", {}}, DisplayFunction::BetAmount},
    };
    const auto displays = machine::FindDisplays(w.h.engine().scene(), table);
    // Differs from the probe's initial 20, so the text proves that the current value was read.
    w.probe().lineCount = 7;
    machine::UpdateDisplays(w.probe(), displays, w.h.log());
    EXPECT_EQ(w.h.Find("Win")->GetComponent<TextMesh>()->text, "win");
    EXPECT_EQ(w.h.Find("Lines")->GetComponent<TextMesh>()->text, "lines 7");
}

// Seven digits are enough to print 1234567 in full, where the usual six would switch to an
// exponent. They are also few enough to hide float rounding: three times a third of 12.5 still
// reads 12.5. Trailing zeros are dropped, so 20 * 0.5 reads 10.
TEST(SharedDisplays, NumbersAreShortestUpToSevenDigitsAndNoWinShowsNothing) {
    EXPECT_EQ(machine::LineCountText(20), "20");
    EXPECT_EQ(machine::BetAmountText(0.25f), "0.25");
    EXPECT_EQ(machine::TotalBetText(20, 0.5f), "10");
    EXPECT_EQ(machine::TotalBetText(3, 12.5f / 3), "12.5");
    EXPECT_EQ(machine::TotalWinText(1234567.0f), "1234567");
    EXPECT_EQ(machine::TotalWinText(0), "") << "no win leaves the display empty, not 0";
}

TEST(SharedDisplays, TheCoinShowerFallsWhileTheShownBalanceCountsUp) {
    PartsWorld w;
    auto& shower = w.h.engine().scene().CreateObject("Shower").AddComponent<ParticleSystem>();
    UserData profile;
    // The real balance is 150 while the shown one still stands at 100, so the count-up is under
    // way and coins must fall.
    profile.coins = 150;
    profile.fluxCoins = 100;
    machine::FollowCountUp(shower, profile);
    EXPECT_TRUE(shower.settings.emissionEnabled);
    EXPECT_TRUE(shower.isPlaying());
    profile.fluxCoins = 150;
    // The function compares the two balances at each call, so it has to be called again for the
    // shower to notice that they have met.
    machine::FollowCountUp(shower, profile);
    EXPECT_FALSE(shower.settings.emissionEnabled) << "the shown balance has arrived";
}

}  // namespace
}  // namespace sundral
