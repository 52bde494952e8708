// Autoplay through the machine's exits: it follows the machine into a game's scene, presses that
// scene's "Leave", and accounts for what the game carried back (granted, as the profile's ledger
// counts an external game's credit).
#include <gtest/gtest.h>

#include <optional>

#include "core/resources.h"
#include "core/ui_kit.h"
#include "flow/scene_names.h"
#include "profile/carriers.h"
#include "slot/main/autoplay.h"
#include "tests/slot/main/machine_world.h"

namespace sundral {
namespace {

TEST(Autoplay, FollowsTheMachineIntoAGamePressesLeaveAndAccountsForTheCarriedAmount) {
    test::MachineWorld w;
    // a wheel that pays 250 when left
    w.h.engine().scenes.Register(std::string(scenes::kWheel), [](Scene& scene) {
        Engine& engine = scene.engine();
        UiKit kit(scene, engine.Module<Resources>());
        GameObject& canvas = kit.Canvas("Canvas", 0);
        kit.Button(canvas, "Leave", {140, 380, 200, 60}, "LEAVE", [&engine] {
            WheelScore(engine.runState).setCoins(250);
            engine.LoadScene(DefData::mainScene);
        });
    });
    OlvarSlots& m = w.slots();
    // plain line play: no symbol starts anything else
    for (int id : {8, 9}) {
        m.iconInfo[size_t(id)].iconType = IconType::Normal;
        m.iconInfo[size_t(id)].xTwo = m.iconInfo[size_t(id)].xThree = 0;
        m.iconInfo[size_t(id)].xFour = m.iconInfo[size_t(id)].xFive = 0;
    }
    w.MakeRich(5000);
    w.profile().bonusGame = 1;
    m.tempBonusState = 3;
    m.CallBonus();

    std::optional<AutoplaySummary> summary;
    StartAutoplay(w.h.engine(), {.spins = 3, .onFinished = [&](const AutoplaySummary& s) { summary = s; },
                                 .quitWhenDone = false});
    ASSERT_TRUE(w.h.StepUntil([&] { return summary.has_value(); }, 60 * 120));
    EXPECT_EQ(summary->stoppedEarly, "");
    EXPECT_EQ(summary->spins, 3);
    EXPECT_TRUE(w.h.log().Contains("SCENE: loaded \"demo\""));
    EXPECT_DOUBLE_EQ(summary->granted, 250) << "the wheel's 250, credited on the way back";
    EXPECT_TRUE(summary->balanced);
    EXPECT_DOUBLE_EQ(summary->finalBalance,
                     summary->startBalance - summary->totalBet + summary->totalWin + summary->granted);
}

TEST(Autoplay, ARunThatEndsAwayFromTheMachineReportsTheProfilesBalance) {
    test::MachineWorld w;
    w.MakeRich(4321);
    // a game the machine left for that never lets it come back
    w.h.engine().scenes.Register("Elsewhere", [](Scene&) {});
    std::optional<AutoplaySummary> summary;
    StartAutoplay(w.h.engine(), {.spins = 5, .onFinished = [&](const AutoplaySummary& s) { summary = s; },
                                 .quitWhenDone = false});
    w.h.Step(2);
    w.profile().coins = 5000;
    w.h.LoadScene("Elsewhere");
    ASSERT_TRUE(w.h.StepUntil([&] { return summary.has_value(); }, 60 * 200));
    EXPECT_NE(summary->stoppedEarly, "");
    EXPECT_FLOAT_EQ(summary->startBalance, 4321);
    EXPECT_FLOAT_EQ(summary->finalBalance, 5000) << "read from the profile, not taken as the start";
}

}  // namespace
}  // namespace sundral
