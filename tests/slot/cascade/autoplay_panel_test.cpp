// Autoplay from the UI on "Gemfall": the run's stop conditions on the seeded machine with
// scripted boards (a win counted with its cascade and its free spins), that every press of a run
// starts a spin, the back key and the panel, the end of a run with its scene, and the choices
// remembered across a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/camera.h"
#include "core/ui.h"
#include "slot/cascade/cascade_autoplay_panel.h"
#include "slot/shared/controls.h"
#include "tests/slot/cascade/cascade_world.h"
#include "tests/support/auto_spin_case.h"
#include "tests/support/press_object.h"

namespace sundral {
namespace {

using test::CascadeWorld;

// Symbols of the shipped machine: 0 ruby … 5 crown, 6 diamond, 7 wild, 8 comet (the scatter).
constexpr Board kNoWin{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
// Ruby along the middle row of columns 0 to 2 (6 × the bet per line), and nothing else.
constexpr Board kMiddleThree{1, 0, 2, 2, 0, 4, 1, 0, 5, 3, 3, 3, 4, 4, 4};
// Comets on the top row of columns 0, 2 and 4: three free spins, no line win.
constexpr Board kThreeScatters{8, 0, 0, 1, 1, 1, 8, 2, 2, 3, 3, 3, 8, 4, 4};

// The bet step of 10 coins a line: 200 a spin at 20 lines.
constexpr int kTenALine = 6;

struct AutoWorld : CascadeWorld {
    explicit AutoWorld(test::HarnessOptions options = {.seed = 20261224}) : CascadeWorld(std::move(options)) {
        h.engine().scenes.Register("Lobby", [this](Scene&) { lobbyBuilt = true; });
        FirstBoardDown();
    }

    CascadeAutoplayPanel& control() { return *h.FindBehaviour<CascadeAutoplayPanel>("CascadeAutoplay"); }
    std::string Text(std::string_view name) {
        GameObject* o = h.Find(name);
        auto* text = o ? o->GetComponent<UIText>() : nullptr;
        return text ? text->text : "<missing>";
    }

    // AUTO, the panel's choices, START: as a player starts a run.
    void StartRun(const AutoSpinSettings& s) {
        ASSERT_TRUE(test::ClickObject(h, "AutoButton"));
        ASSERT_TRUE(control().panel->IsActiveSelf());
        control().Choose(s);
        ASSERT_TRUE(test::ClickObject(h, "StartRun"));
        ASSERT_FALSE(control().panel->IsActiveSelf());
    }

    // A spin the next paid spin shows: the board, then the symbols its refills take.
    void Script(const Board& face, std::initializer_list<int> refills = {}) {
        ScriptBoard(face);
        for (int symbol : refills) slots().nextSymbols.push_back(symbol);
    }
    // Ruby along the middle row, then ruby along the top once it has fallen in: two winning
    // steps of 6 × the bet per line (one line opens along the top).
    void ScriptTwoSteps() { Script(kMiddleThree, {0, 0, 0, 5, 4, 5}); }

    // The pointer goes down on the named object in the next frame and up in the one after, as
    // PlayOut steps on.
    void Tap(std::string_view name) {
        ASSERT_TRUE(test::PressObject(h, name));
        releaseNext = std::string(name);
    }

    // Steps until the run has stopped and the machine is idle with no free spin pending, calling
    // `eachFrame` after each frame; false if it never did or the scene was left. On the way it
    // counts the presses of the Spin button that reached the machine, and those in whose frame a
    // spin began.
    bool PlayOut(int maxSeconds = 600, const std::function<void()>& eachFrame = {}) {
        const bool stopped = h.StepUntil(
            [&] {
                // the machine's scene was left
                if (lobbyBuilt) return true;
                DropSlots& m = slots();
                const Input& in = h.engine().input;
                if (in.GetMouseButtonDown() || in.GetKeyDown(Key::Space)) {
                    Camera* camera = m.gameObject().GetComponent<Camera>();
                    if (machine::SpinPressedThisFrame(h.engine(), *camera, m.buttonInfo)) {
                        spinPresses += 1;
                        pressedSpins += m.dropping && !wasDropping;
                    }
                }
                wasDropping = m.dropping;
                if (!releaseNext.empty()) {
                    EXPECT_TRUE(test::ReleaseObject(h, releaseNext));
                    releaseNext.clear();
                } else if (eachFrame) {
                    // (a key press steps two frames)
                    eachFrame();
                    if (lobbyBuilt) return true;
                }
                return !control().run().IsRunning() && Idle() && m.FreeSpinsLeft() == 0;
            },
            60 * maxSeconds);
        return stopped && !lobbyBuilt;
    }

    int spinPresses = 0;
    int pressedSpins = 0;
    bool wasDropping = false;
    bool lobbyBuilt = false;
    std::string releaseNext;
};

TEST(CascadeAutoplay, EachStopConditionEndsTheRunWithItsReasonAndEveryPressStartsASpin) {
    using Case = test::AutoSpinCase<AutoWorld>;
    auto tenALine = [](AutoWorld& w, float coins) {
        w.MakeRich(coins);
        w.slots().currentBet = kTenALine;
        w.slots().UpdateText();
    };
    // the player's press while the run's spin `n` is under way, or in the pause after it
    auto whileSpin = [](int n, std::function<void(AutoWorld&)> press, bool inThePause = false) {
        return [n, press, inThePause](AutoWorld& w) {
            if (w.control().run().IsRunning() && w.control().run().SpinsTaken() == n &&
                w.slots().dropping != inThePause && w.Idle() == inThePause)
                press(w);
        };
    };
    const Case cases[] = {
        {"ten spins", {.spins = 10, .stopOnFeature = false}, [](AutoWorld& w) { w.MakeRich(); }, {},
         AutoSpinStop::SpinsPlayed, 10, "10 SPINS PLAYED"},
        {"a win reaching the limit with its cascade's second step", {.spins = 0, .winLimit = 100},
         [&](AutoWorld& w) {
             // the second spin's one step of 60 goes on; the third's second step makes it 120
             tenALine(w, 1e6f);
             w.Script(kNoWin);
             w.Script(kMiddleThree, {5, 4, 5});
             w.ScriptTwoSteps();
         },
         {}, AutoSpinStop::WinReached, 3, "WIN OF 120"},
        {"a win reaching the limit with the free spins it won", {.spins = 0, .winLimit = 100, .stopOnFeature = false},
         [&](AutoWorld& w) {
             // the paid spin wins nothing itself; its three free spins 60 each
             tenALine(w, 1e6f);
             w.Script(kNoWin);
             w.Script(kThreeScatters);
             for (int i = 0; i < 3; ++i) w.Script(kMiddleThree, {5, 4, 5});
         },
         {}, AutoSpinStop::WinReached, 2, "WIN OF 180"},
        {"free spins with stop-on-feature", {.spins = 0, .stopOnFeature = true},
         [&](AutoWorld& w) {
             tenALine(w, 1e6f);
             w.Script(kNoWin);
             w.Script(kThreeScatters);
             for (int i = 0; i < 3; ++i) w.Script(kNoWin);
         },
         {}, AutoSpinStop::FeatureStarted, 2, "FREE SPINS"},
        {"the balance limit before the bet", {.spins = 0, .balanceLimit = 500},
         [&](AutoWorld& w) {
             // 1000, 800, 600: a third spin would leave 400
             tenALine(w, 1000);
             for (int i = 0; i < 4; ++i) w.Script(kNoWin);
         },
         {}, AutoSpinStop::BalanceLimit, 2, "BALANCE WOULD FALL BELOW 500"},
        {"too few coins for the bet", {.spins = 0},
         [&](AutoWorld& w) {
             tenALine(w, 500);
             for (int i = 0; i < 4; ++i) w.Script(kNoWin);
         },
         {}, AutoSpinStop::TooFewCoins, 2, "TOO FEW COINS FOR THE BET"},
        {"AUTO during a spin", {.spins = 0}, [](AutoWorld& w) { w.MakeRich(); },
         whileSpin(3, [](AutoWorld& w) { w.Tap("AutoButton"); }),
         AutoSpinStop::PlayerStopped, 3, "STOPPED"},
        {"the back key between two spins", {.spins = 0}, [](AutoWorld& w) { w.MakeRich(); },
         // the machine, idle, would leave for the lobby on it
         whileSpin(2, [](AutoWorld& w) { w.h.PressKey(Key::Escape); }, true), AutoSpinStop::PlayerStopped, 2,
         "STOPPED"},
        {"the player's Spin during a spin", {.spins = 0}, [](AutoWorld& w) { w.MakeRich(); },
         // refused by the machine: a spin is in flight
         whileSpin(2, [](AutoWorld& w) { w.Tap("SpinButton"); }), AutoSpinStop::PlayerStopped, 2, "STOPPED", 1},
        {"the player's Spin between two spins", {.spins = 0}, [](AutoWorld& w) { w.MakeRich(); },
         // the machine takes it; the reason stays through the spin it started
         whileSpin(2, [](AutoWorld& w) { w.Tap("SpinButton"); }, true), AutoSpinStop::PlayerStopped, 2, "STOPPED", 1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutoWorld w;
        c.arrange(w);
        w.StartRun(c.settings);
        ASSERT_TRUE(w.PlayOut(600, [&] {
            if (c.during) c.during(w);
        })) << "the run never stopped, or the machine was left";
        const AutoSpinRun& run = w.control().run();
        EXPECT_EQ(run.stopReason(), c.reason);
        EXPECT_EQ(run.SpinsTaken(), c.spinsTaken);
        EXPECT_EQ(w.Text("AutoStatus"), c.status);
        EXPECT_EQ(w.control().buttonLabel->text, "AUTO");
        EXPECT_EQ(w.pressedSpins, run.SpinsTaken() + c.ownSpins) << "every press of the run started a spin";
        EXPECT_EQ(w.spinPresses, run.SpinsTaken() + c.ownPresses) << "and the run pressed nothing else";
        EXPECT_FALSE(w.lobbyBuilt) << "the machine stays";
    }
}

TEST(CascadeAutoplay, APanelOverTheMachineHoldsTheRunUntilItCloses) {
    AutoWorld w;
    w.MakeRich();
    w.StartRun({.spins = 0});
    ASSERT_TRUE(w.h.StepUntil([&] { return w.control().run().SpinsTaken() == 1 && !w.slots().dropping; }, 60 * 60));
    w.slots().PayTable();
    w.h.StepSeconds(5);
    EXPECT_EQ(w.control().run().SpinsTaken(), 1) << "no press while the pay table is open";
    EXPECT_TRUE(w.control().run().IsRunning());
    ASSERT_TRUE(test::ClickObject(w.h, "PaytableClose"));
    EXPECT_TRUE(w.h.StepUntil([&] { return w.control().run().SpinsTaken() == 2; }, 60 * 5));
}

TEST(CascadeAutoplay, LeavingTheSceneEndsTheRun) {
    AutoWorld w;
    w.MakeRich();
    w.StartRun({.spins = 0});
    ASSERT_TRUE(w.h.StepUntil([&] { return w.control().run().SpinsTaken() == 2; }, 60 * 60));
    ASSERT_TRUE(test::ClickObject(w.h, "LobbyButton"));
    w.h.Step(2);
    EXPECT_TRUE(w.lobbyBuilt);
    EXPECT_EQ(w.h.FindBehaviour<CascadeAutoplayPanel>("CascadeAutoplay"), nullptr);

    // back on the machine: nothing of the run is left
    ASSERT_TRUE(w.h.LoadScene(std::string(kCascadeScene)));
    w.h.Step();
    ASSERT_TRUE(w.FirstBoardDown());
    EXPECT_FALSE(w.control().run().IsRunning());
    EXPECT_EQ(w.control().buttonLabel->text, "AUTO");
    EXPECT_FALSE(w.h.StepUntil([&] { return w.slots().dropping; }, 60 * 10)) << "the new scene's machine was pressed";
}

TEST(CascadeAutoplay, ThePanelsChoicesAreRememberedAndTheBackKeyClosesItBeforeLeaving) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "sundral-cascade-autoplay-remembered";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        AutoWorld w({.seed = 5, .dataDir = folder});
        w.MakeRich();
        ASSERT_TRUE(test::ClickObject(w.h, "AutoButton"));
        for (const char* button : {"Spins 50", "WinLimitUp", "WinLimitUp", "WinLimitUp", "BalanceLimitUp", "StopOnFeature"})
            ASSERT_TRUE(test::ClickObject(w.h, button)) << button;
        EXPECT_EQ(w.Text("WinLimitValue"), "1000");
        EXPECT_EQ(w.Text("BalanceLimitValue"), "100");
        EXPECT_EQ(w.control().featureText->text, "OFF");

        // Space and presses do not reach the machine under the panel
        w.h.PressKey(Key::Space);
        w.h.Step();
        EXPECT_FALSE(w.slots().dropping);

        w.h.PressKey(Key::Escape);
        w.h.Step();
        EXPECT_FALSE(w.control().panel->IsActiveSelf());
        EXPECT_FALSE(w.lobbyBuilt) << "the back key closed the panel only";

        ASSERT_TRUE(test::ClickObject(w.h, "AutoButton"));
        ASSERT_TRUE(test::ClickObject(w.h, "StartRun"));
        ASSERT_TRUE(w.control().run().IsRunning());
        EXPECT_EQ(w.control().run().settings().spins, 50);
        EXPECT_EQ(w.Text("AutoStatus"), "50 LEFT");
        ASSERT_TRUE(w.h.StepUntil([&] { return w.control().run().SpinsTaken() == 1; }, 600));
        EXPECT_EQ(w.Text("AutoStatus"), "49 LEFT");
    }
    // a later run of the game on the same saved game
    AutoWorld again({.seed = 7, .dataDir = folder});
    const AutoSpinSettings& remembered = again.control().choices();
    EXPECT_EQ(remembered.spins, 50);
    EXPECT_EQ(remembered.winLimit, 1000);
    EXPECT_EQ(remembered.balanceLimit, 100);
    EXPECT_FALSE(remembered.stopOnFeature);
    EXPECT_FALSE(again.control().run().IsRunning()) << "a run never outlives its scene";
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace sundral
