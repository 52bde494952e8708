// The stand-ins of the games still to come: each names its game and leaves for the machine as
// its game does when left unplayed; a game's own scene, registered first, keeps its name.
#include <gtest/gtest.h>

#include "core/physics3d.h"
#include "profile/carriers.h"
#include "tests/flow/flow_world.h"

namespace sundral {
namespace {

using test::FlowWorld;

TEST(BonusPlaceholders, LeavingPutsWhatTheUnplayedGameWouldInItsCarrierAndLoadsTheMachine) {
    struct Case {
        PlaceholderGame game;
        float wheel, memory, bet;
    };
    // every carrier starts at 40; only the game's own is written
    const Case cases[] = {
        {PlaceholderGame::Wheel, 0, 40, 40},    {PlaceholderGame::Memory, 40, 0, 40},
        {PlaceholderGame::Dice, 40, 0, 40},     {PlaceholderGame::HorseRace, 40, 40, 0},
        {PlaceholderGame::DoubleUp, 40, 40, 40}, {PlaceholderGame::Leaderboard, 40, 40, 40},
    };
    for (const Case& c : cases) {
        const std::string scene(PlaceholderSceneName(c.game));
        SCOPED_TRACE(scene);
        FlowWorld w;
        RunState& run = w.h.engine().runState;
        WheelScore(run).setCoins(40);
        MemoryScore(run).setCoins(40);
        BetScore(run).setCoins(40);
        Physics::Of(w.h.engine()).gravity = {0, -30, 0};
        ASSERT_TRUE(w.h.LoadScene(scene));
        w.h.Step();
        EXPECT_NE(w.h.Find("Title"), nullptr);
        ASSERT_TRUE(test::ClickObject(w.h, "Leave"));
        EXPECT_EQ(w.SceneName(), "Plumtide");
        EXPECT_FLOAT_EQ(WheelScore(run).getCoins(), c.wheel);
        EXPECT_FLOAT_EQ(MemoryScore(run).getCoins(), c.memory);
        EXPECT_FLOAT_EQ(BetScore(run).getCoins(), c.bet);
        const Vec3 gravity = Physics::Of(w.h.engine()).gravity;
        EXPECT_FLOAT_EQ(gravity.y, c.game == PlaceholderGame::Dice ? -9.81f : -30.0f) << "the dice put gravity back";
    }
}

TEST(BonusPlaceholders, AGameRegisteredUnderItsNameKeepsItAndTheOthersGetTheirStandIns) {
    SceneRegistry registry;
    bool ownBuilt = false;
    registry.Register(std::string(scenes::kWheel), [&](Scene&) { ownBuilt = true; });
    RegisterMissingPlaceholders(registry);
    for (std::string_view name : {scenes::kMemory, scenes::kDice, scenes::kHorseRace, scenes::kDoubleUp,
                                  scenes::kLeaderboard})
        EXPECT_NE(registry.Find(name), nullptr) << name;
    Engine engine;
    Scene scene(engine, "demo");
    (*registry.Find(scenes::kWheel))(scene);
    EXPECT_TRUE(ownBuilt);
}

}  // namespace
}  // namespace sundral
