// The statistics on the slot machine: a scripted autoplay session's counts equal the summary's
// sums and survive a restart, and the panel opened from the settings panel shows them and resets
// the lifetime only after its question.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/ui.h"
#include "fixtures/temp_folder.h"
#include "flow/scene_names.h"
#include "profile/carriers.h"
#include "profile/play_statistics.h"
#include "slot/main/autoplay.h"
#include "slot/main/statistics_panel.h"
#include "tests/slot/main/machine_world.h"
#include "tests/support/press_object.h"

namespace sundral {
namespace {

using test::MachineWorld;

::testing::AssertionResult Click(MachineWorld& w, std::string_view name) {
    // Only a button shown together with all its parents counts, so a hidden panel's button of the
    // same name is passed over. The first match is taken.
    for (UIButton* b : w.h.engine().FindObjectsOfType<UIButton>())
        if (b->gameObject().name == name && b->gameObject().IsActiveInHierarchy()) {
            // The rectangle's y grows upwards while the pointer's grows downwards, so the centre
            // is flipped. On a screen 1000 high, a button at y 100 and 50 high has its centre at
            // 125 and is clicked at 875.
            const Rect r = b->ScreenRect();
            w.h.ClickAt({r.x + r.width / 2, float(w.h.engine().screen.height) - (r.y + r.height / 2)});
            // Success means a button was found and the click sent, not that it had an effect; the
            // callers check the effect themselves.
            return ::testing::AssertionSuccess();
        }
    return ::testing::AssertionFailure() << "no shown button " << name;
}

// Reads the text an object displays. A missing object, or one without a text component, gives a
// marker string instead of a null access, so the comparison fails with a readable value.
std::string Shown(MachineWorld& w, const std::string& name) {
    GameObject* o = w.h.Find(name);
    auto* text = o ? o->GetComponent<UIText>() : nullptr;
    return text ? text->text : "<missing>";
}

// The autoplay summary and the statistics count the same session separately, so their agreement
// checks both. The inner block destroys the first world before a second one opens the same folder,
// which makes the later reading a real reload.
TEST(Statistics, AnAutoplaySessionsCountsEqualItsSummaryAndSurviveARestart) {
    TempFolder folder;
    PlayCounts lifetime;
    {
        MachineWorld w({.seed = 77, .dataDir = folder.Path()});
        std::optional<AutoplaySummary> summary;
        StartAutoplay(w.h.engine(),
                      {.spins = 80, .onFinished = [&](const AutoplaySummary& s) { summary = s; }, .quitWhenDone = false});
        ASSERT_TRUE(w.h.StepUntil([&] { return summary.has_value(); }, 60 * 60 * 60));
        ASSERT_EQ(summary->stoppedEarly, "");
        const PlayCounts& s = StatisticsOf(w.h.engine()).session();
        EXPECT_EQ(s.spinsPaid, summary->spins);
        EXPECT_EQ(s.bet, MilliCoins(summary->totalBet));
        EXPECT_EQ(s.won, MilliCoins(summary->totalWin));
        // The summary holds one granted sum while the statistics split it into plain grants, the
        // double-up's net and a prize per game, so the parts are added up before comparing.
        int64_t granted = s.granted + s.doubleUpNet;
        for (int64_t prize : s.prizes) granted += prize;
        EXPECT_EQ(granted, MilliCoins(summary->granted)) << "grants and every game's prize";
        EXPECT_GT(s.granted, 0) << "80 spins reach a level and its reward";
        EXPECT_GE(s.biggestWin, 1);
        // Copied into a variable outside the block, because the world that owns the counts ends
        // with it.
        lifetime = StatisticsOf(w.h.engine()).lifetime();
        // The folder started empty, so the lifetime has nothing beyond this one session.
        EXPECT_EQ(lifetime, s);
    }
    MachineWorld again({.seed = 78, .dataDir = folder.Path()});
    EXPECT_EQ(StatisticsOf(again.h.engine()).lifetime(), lifetime);
    // Only the lifetime is read back; a new launch starts its session from zero.
    EXPECT_EQ(StatisticsOf(again.h.engine()).session(), PlayCounts{});
}

// Three spins at 20 coins each give the counts of 3 and the 60 coins bet. Both columns start out
// equal, so the reset shows clearly which of them it touches.
TEST(Statistics, ThePanelShowsBothColumnsAndResetsTheLifetimeOnlyAfterItsQuestion) {
    MachineWorld w;
    w.MakeRich(10000);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(w.SpinAndStop());
    w.h.Step(120);
    ASSERT_TRUE(test::ClickObject(w.h, "Settings"));
    w.h.Step(2);
    ASSERT_TRUE(Click(w, "OpenStatistics"));
    auto* panel = w.h.FindBehaviour<StatisticsPanel>("PlayerExtras");
    ASSERT_TRUE(panel->panel->IsActiveSelf());
    EXPECT_EQ(Shown(w, "SPINS PAID Session"), "3");
    EXPECT_EQ(Shown(w, "SPINS PAID Lifetime"), "3");
    EXPECT_EQ(Shown(w, "COINS BET Session"), "60");

    ASSERT_TRUE(Click(w, "AskReset"));
    EXPECT_TRUE(panel->resetQuestion->IsActiveSelf());
    // the back key closes the question only, keeping the counts
    w.h.PressKey(Key::Escape);
    // The key press is handled during the next step, so the panels are looked at only after it.
    w.h.Step();
    EXPECT_FALSE(panel->resetQuestion->IsActiveSelf());
    EXPECT_TRUE(panel->panel->IsActiveSelf());
    EXPECT_FALSE(w.slots().QuitPanel->IsActiveSelf());
    EXPECT_EQ(Shown(w, "SPINS PAID Lifetime"), "3");

    ASSERT_TRUE(Click(w, "AskReset"));
    ASSERT_TRUE(Click(w, "ConfirmReset"));
    EXPECT_EQ(Shown(w, "SPINS PAID Session"), "3");
    EXPECT_EQ(Shown(w, "SPINS PAID Lifetime"), "0");
    // With no spins left in the lifetime there is no return to work out and no first day to name,
    // so both cells show a dash instead of a zero.
    EXPECT_EQ(Shown(w, "RETURN SEEN Lifetime"), "\u2014");
    EXPECT_EQ(Shown(w, "FIRST PLAYED Lifetime"), "\u2014");
    // then the statistics panel, then the settings panel, close with the back key
    for (GameObject* open : {panel->panel.Get(), w.slots().settingsPanel.Get()}) {
        w.h.PressKey(Key::Escape);
        w.h.Step();
        EXPECT_FALSE(open->IsActiveSelf()) << open->name;
    }
    // Three presses of the back key have closed three things in turn, and none went through to the
    // quit panel.
    EXPECT_FALSE(w.slots().QuitPanel->IsActiveSelf());
}

// A game's scene that hands back `amount` through its carrier and loads the machine again.
class ReturningGame : public Behaviour {
public:
    std::function<void(RunState&)> write;
    // The run state belongs to the engine and not to the scene, so the amount written here is
    // still there for the machine that the load brings up.
    void Leave() {
        write(engine().runState);
        engine().LoadScene(std::string(kPlumtideScene));
    }
    std::string_view ClassName() const override { return "ReturningGame"; }
};

TEST(Statistics, EachGamesPrizeAndTheDoubleUpAreCountedApartThroughTheMachinesOwnExits) {
    MachineWorld w;
    w.MakeRich(10000);
    const CoinLedger ledgerBefore = w.profile().Ledger();
    auto game = [&](std::string_view scene, std::function<void(RunState&)> write) {
        // The write function is captured by copy, because the scene is built long after this
        // helper has returned and its parameter is gone.
        w.h.engine().scenes.Register(std::string(scene), [write](Scene& s) {
            s.CreateObject("Game").AddComponent<ReturningGame>().write = write;
        });
    };
    game(scenes::kWheel, [](RunState& r) { WheelScore(r).setCoins(700); });
    game(scenes::kDice, [](RunState& r) { MemoryScore(r).setCoins(4000); });
    game(scenes::kDoubleUp, [](RunState& r) { BetScore(r).setCoins(600); });
    // The profile is held by reference across the scene changes, while the machine is fetched
    // again through slots() on every use, since each return loads its scene anew.
    Ref<UserData> profile = w.profile();
    // Waits for the machine to reach the game's scene, leaves it, and gives the load two steps to
    // bring the machine back. A failed assertion in here ends only this helper, not the test.
    auto playThere = [&](std::string_view scene) {
        ASSERT_TRUE(w.h.StepUntil([&] { return w.h.engine().scene().name() == scene; }, 60 * 10)) << scene;
        w.h.FindBehaviour<ReturningGame>("Game")->Leave();
        w.h.Step(2);
        ASSERT_EQ(w.h.engine().scene().name(), kPlumtideScene);
    };
    // the rotation's next games: the wheel after the pick bonus, the dice after the memory game
    for (const auto& [rotation, scene] : {std::pair{1, scenes::kWheel}, std::pair{3, scenes::kDice}}) {
        // The rotation's value picks the game that CallBonus opens: 1 leads to the wheel and 3 to
        // the dice.
        profile->bonusGame = rotation;
        w.slots().tempBonusState = 3;
        w.slots().CallBonus();
        playThere(scene);
    }
    // a win of 300 staked in the double-up comes back doubled
    w.slots().totalPayout = 300;
    // Marks the double-up as won. The carrier brings back 600 for the 300 staked, so the net is
    // 300 coins, or 300,000 in the thousandths the statistics count in.
    profile->winDoubleBet = true;
    w.slots().Double();
    playThere(scenes::kDoubleUp);

    const PlayCounts& s = StatisticsOf(w.h.engine()).session();
    EXPECT_EQ(s.prizes[size_t(PrizeGame::Wheel)], 700'000);
    EXPECT_EQ(s.prizes[size_t(PrizeGame::Dice)], 4'000'000);
    EXPECT_EQ(s.prizes[size_t(PrizeGame::Memory)], 0) << "the dice report through the memory game's carrier";
    EXPECT_EQ(s.doubleUps, 1);
    EXPECT_EQ(s.doubleUpsWon, 1);
    EXPECT_EQ(s.doubleUpNet, 300'000);
    // Prizes and the double-up's net must not be counted again as plain grants, or the session's
    // sum would hold them twice.
    EXPECT_EQ(s.granted, 0);
    // The profile's ledger is the independent check: 700, 4000 and 300 coins make 5000, or
    // 5,000,000 thousandths.
    EXPECT_EQ(MilliCoins(profile->Ledger().granted - ledgerBefore.granted), 700'000 + 4'000'000 + 300'000)
        << "the statistics' prizes and net are what the profile's accounts granted";
}

}  // namespace
}  // namespace sundral
