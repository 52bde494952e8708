// Autoplay from the UI on "Plumtide": the AUTO button and its panel, the run's stop conditions
// on the seeded machine, and that the run's presses are all taken (none is refused and counted
// towards the machine's offers).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/ui.h"
#include "slot/main/autoplay_panel.h"
#include "slot/main/spin_press.h"
#include "tests/slot/main/machine_world.h"
#include "tests/support/auto_spin_case.h"
#include "tests/support/press_object.h"

namespace sundral {
namespace {

using test::MachineWorld;

// Every spin wins `perSpin` coins at 20 lines and the first bet step (1 coin a line): one
// symbol fills the reels and each line pays its run of five.
void EverySpinWins(OlvarSlots& m, float perSpin) { m.iconInfo = test::OneSymbolTable(perSpin / 20); }

void NoSpinWins(OlvarSlots& m) {
    m.iconInfo = test::OneSymbolTable(0);
    m.iconInfo[0].xThree = m.iconInfo[0].xFour = 0;
}

struct AutoWorld : MachineWorld {
    explicit AutoWorld(test::HarnessOptions options = {.seed = 20261223}) : MachineWorld(std::move(options)) { h.Step(); }

    AutoplayPanel& control() { return *h.FindBehaviour<AutoplayPanel>("PlayerExtras"); }

    // Clicks a shown UI button by its object's name, through the pointer.
    ::testing::AssertionResult Click(std::string_view name) {
        for (UIButton* b : h.engine().FindObjectsOfType<UIButton>())
            if (b->gameObject().name == name && b->gameObject().IsActiveInHierarchy()) {
                const Rect r = b->ScreenRect();
                h.ClickAt({r.x + r.width / 2, float(h.engine().screen.height) - (r.y + r.height / 2)});
                return ::testing::AssertionSuccess();
            }
        return ::testing::AssertionFailure() << "no shown button " << name;
    }
    std::string Text(std::string_view name) {
        GameObject* o = h.Find(name);
        auto* text = o ? o->GetComponent<UIText>() : nullptr;
        return text ? text->text : "<missing>";
    }

    // AUTO, the panel's choices, START: as a player starts a run.
    void StartRun(const AutoSpinSettings& s) {
        ASSERT_TRUE(Click("AutoButton"));
        ASSERT_TRUE(control().panel->IsActiveSelf());
        control().Choose(s);
        ASSERT_TRUE(Click("StartRun"));
        ASSERT_FALSE(control().panel->IsActiveSelf());
    }

    // Steps until the run has stopped and the machine is at rest, counting the spins that
    // started (paid and free) on the way; false if it never did. `eachFrame` runs after each
    // frame, while `wasMoving` still tells the reels' motion in the frame before.
    bool PlayOut(int maxSeconds = 600, const std::function<void()>& eachFrame = {}) {
        return h.StepUntil(
            [&] {
                if (eachFrame) eachFrame();
                const bool moving = ReelsMoving(slots());
                spinsStarted += moving && !wasMoving;
                wasMoving = moving;
                return !control().run().IsRunning() && !moving && !slots().spinning &&
                       profile().scattersLeft == 0 && !profile().scatterSpinning;
            },
            60 * maxSeconds);
    }

    int spinsStarted = 0;
    bool wasMoving = false;
};

// The run's paid spin `n`, while its reels travel, is made to award two free spins when it stops
// (its outcome was drawn at its start; the award is read at its end).
std::function<void(AutoWorld&)> SeriesFromSpin(int n) {
    return [n](AutoWorld& w) {
        if (w.control().run().SpinsTaken() == n && ReelsMoving(w.slots()) && !w.profile().scatterSpinning &&
            w.profile().scattersLeft == 0)
            w.slots().tempScatter = 2;
    };
}

TEST(AutoplayPanel, EachStopConditionEndsTheRunWithItsReasonAndNoPressIsRefused) {
    using Case = test::AutoSpinCase<AutoWorld>;
    const Case cases[] = {
        {"ten spins", {.spins = 10, .stopOnFeature = false}, [](AutoWorld&) {}, {}, AutoSpinStop::SpinsPlayed, 10,
         "10 SPINS PLAYED"},
        {"a win reaching the limit", {.spins = 0, .winLimit = 500},
         [](AutoWorld& w) { EverySpinWins(w.slots(), 100); },
         [](AutoWorld& w) {
             // the fourth spin wins 500 in one go
             if (w.control().run().SpinsTaken() == 3 && !ReelsMoving(w.slots())) w.slots().iconInfo[0].xFive = 25;
         },
         AutoSpinStop::WinReached, 4, "WIN OF 500"},
        {"a series that takes the win to the limit", {.spins = 0, .winLimit = 250, .stopOnFeature = false},
         [](AutoWorld& w) { EverySpinWins(w.slots(), 100); },
         // the second paid spin starts two free spins: 100 + 100 + 100 reaches 250
         SeriesFromSpin(2),
         AutoSpinStop::WinReached, 2, "WIN OF 300"},
        {"the balance limit before the bet", {.spins = 0, .balanceLimit = 500},
         [](AutoWorld& w) {
             NoSpinWins(w.slots());
             w.MakeRich(600);
         },
         {}, AutoSpinStop::BalanceLimit, 5, "BALANCE WOULD FALL BELOW 500"},
        {"too few coins for the bet", {.spins = 0},
         [](AutoWorld& w) {
             // 100 coins a spin, and never a press at a balance under 100 (which asks about coins)
             NoSpinWins(w.slots());
             w.MakeRich(550);
             w.profile().currentBet = 2;
         },
         {}, AutoSpinStop::TooFewCoins, 5, "TOO FEW COINS FOR THE BET"},
        {"free spins when asked to stop at a feature", {.spins = 0, .stopOnFeature = true},
         [](AutoWorld& w) { EverySpinWins(w.slots(), 100); },
         SeriesFromSpin(3),
         AutoSpinStop::FeatureStarted, 3, "FREE SPINS"},
        {"the double-payout offer a press opens", {.spins = 0},
         [](AutoWorld& w) { w.profile().counterDoubleWin = w.profile().nextDoubleWinPopup - 3; }, {},
         AutoSpinStop::PlayerAsked, 2, "DOUBLE-PAYOUT OFFER"},
        {"the back key", {.spins = 0},
         [](AutoWorld&) {},
         [](AutoWorld& w) {
             if (w.control().run().IsRunning() && w.control().run().SpinsTaken() == 3 && ReelsMoving(w.slots())) {
                 w.h.PressKey(Key::Escape);
             }
         },
         AutoSpinStop::PlayerStopped, 3, "STOPPED"},
        {"the player's Spin", {.spins = 0},
         [](AutoWorld&) {},
         [](AutoWorld& w) {
             if (w.control().run().IsRunning() && w.control().run().SpinsTaken() == 2 && ReelsMoving(w.slots())) {
                 ASSERT_TRUE(test::ClickObject(w.h, "Spin"));
             }
         },
         AutoSpinStop::PlayerStopped, 2, "STOPPED"},
        {"AUTO while it runs", {.spins = 0},
         [](AutoWorld&) {},
         [](AutoWorld& w) {
             // as the sixth spin stops: the run's next press waits its pause
             if (w.control().run().IsRunning() && w.control().run().SpinsTaken() == 6 && w.wasMoving &&
                 !ReelsMoving(w.slots())) {
                 ASSERT_TRUE(w.Click("AutoButton"));
             }
         },
         AutoSpinStop::PlayerStopped, 6, "STOPPED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutoWorld w;
        c.arrange(w);
        const int pressesBefore = w.profile().counterBonus;
        w.StartRun(c.settings);
        ASSERT_TRUE(w.PlayOut(600, [&] {
            if (c.during) c.during(w);
        })) << "the run never stopped";
        const AutoSpinRun& run = w.control().run();
        EXPECT_EQ(run.stopReason(), c.reason);
        EXPECT_EQ(run.SpinsTaken(), c.spinsTaken);
        EXPECT_EQ(w.Text("AutoStatus"), c.status);
        const int presses = w.profile().counterBonus - pressesBefore;
        if (c.reason == AutoSpinStop::PlayerStopped && std::string(c.name) == "the player's Spin")
            // the player's own press, refused while the reels travel, counts as the machine says
            EXPECT_EQ(presses, w.spinsStarted + 1);
        else if (c.reason == AutoSpinStop::PlayerAsked)
            // the press that opened the offer is counted and starts no spin
            EXPECT_EQ(presses, w.spinsStarted + 1);
        else
            EXPECT_EQ(presses, w.spinsStarted) << "every press of the run started a spin";
    }
}

TEST(AutoplayPanel, ThePanelsChoicesAreRememberedAndTheBackKeyClosesItBeforeAskingToQuit) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "sundral-autoplay-remembered";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        AutoWorld w({.seed = 5, .dataDir = folder});
        ASSERT_TRUE(w.Click("AutoButton"));
        for (const char* button : {"Spins 100", "WinLimitUp", "WinLimitUp", "BalanceLimitUp", "StopOnFeature"})
            ASSERT_TRUE(w.Click(button)) << button;
        EXPECT_EQ(w.Text("WinLimitValue"), "500");
        EXPECT_EQ(w.Text("BalanceLimitValue"), "100");
        EXPECT_EQ(w.control().featureText->text, "OFF");

        w.h.PressKey(Key::Escape);
        w.h.Step();
        EXPECT_FALSE(w.control().panel->IsActiveSelf());
        EXPECT_FALSE(w.slots().QuitPanel->IsActiveSelf()) << "the back key closed the panel only";

        ASSERT_TRUE(w.Click("AutoButton"));
        ASSERT_TRUE(w.Click("StartRun"));
        ASSERT_TRUE(w.control().run().IsRunning());
        EXPECT_EQ(w.control().run().settings().spins, 100);
        EXPECT_EQ(w.Text("AutoStatus"), "100 LEFT");
        ASSERT_TRUE(w.h.StepUntil([&] { return w.control().run().SpinsTaken() == 1; }, 600));
    }
    // a later run of the game on the same saved game
    AutoWorld again({.seed = 7, .dataDir = folder});
    const AutoSpinSettings& remembered = again.control().choices();
    EXPECT_EQ(remembered.spins, 100);
    EXPECT_EQ(remembered.winLimit, 500);
    EXPECT_EQ(remembered.balanceLimit, 100);
    EXPECT_FALSE(remembered.stopOnFeature);
    EXPECT_FALSE(again.control().run().IsRunning()) << "a run never outlives its scene";
    std::filesystem::remove_all(folder);
}

TEST(AutoplayPanel, LeavingTheSceneEndsTheRun) {
    AutoWorld w;
    w.StartRun({.spins = 0});
    ASSERT_TRUE(w.h.StepUntil([&] { return w.control().run().SpinsTaken() == 2; }, 60 * 60));
    w.h.engine().LoadScene(std::string(kPlumtideScene));
    w.h.Step(2);
    ASSERT_FALSE(w.control().run().IsRunning());
    EXPECT_EQ(w.control().buttonLabel->text, "AUTO");
    EXPECT_FALSE(w.h.StepUntil([&] { return ReelsMoving(w.slots()); }, 60 * 10)) << "the new scene's machine was pressed";
}

}  // namespace
}  // namespace sundral
