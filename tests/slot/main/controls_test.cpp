// The machine's controls as a player meets them: buttons pressed through the pointer, the line
// and bet controls with their wrap-around and locks, the spin's cost, the blocking panels, the
// back key's order, the displays, the links, and the Lobby and Settings buttons.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/audio.h"
#include "core/clock.h"
#include "core/number_text.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "core/ui.h"
#include "fixtures/temp_folder.h"
#include "platform/headless/recording_services.h"
#include "profile/pref_keys.h"
#include "slot/main/panels.h"
#include "tests/slot/main/machine_world.h"
#include "tests/support/press_object.h"

namespace sundral {
namespace {

using test::ClickObject;
using test::MachineWorld;

// Looks the object up by name and returns its TextMesh's text. An object that isn't found gives
// "<missing>", so the comparison fails with a readable value instead of a null dereference. A
// found object must carry a TextMesh.
std::string Shown(MachineWorld& w, const char* textObject) {
    GameObject* o = w.h.Find(textObject);
    return o ? o->GetComponent<TextMesh>()->text : "<missing>";
}

// A click on a shown UI button (panels), through the pointer.
::testing::AssertionResult ClickUi(MachineWorld& w, GameObject* panel, const std::string& path) {
    if (!panel) return ::testing::AssertionFailure() << "no panel";
    // Buttons are matched by the name of their GameObject, not by a path through the hierarchy.
    // The first match is clicked, so names must be unique within the panel.
    for (UIButton* b : panel->GetComponentsInChildren<UIButton>())
        if (b->gameObject().name == path) {
            const Rect r = b->ScreenRect();
            // Aims at the button's centre. The pointer's y runs opposite to that of ScreenRect, so
            // it is mirrored in the screen height: with a height of 600, a button at y 100 that is
            // 40 high has its centre at 120 and is clicked at 480. Success means only that the
            // click was sent; the callers check its effect.
            w.h.ClickAt({r.x + r.width / 2, float(w.h.engine().screen.height) - (r.y + r.height / 2)});
            return ::testing::AssertionSuccess();
        }
    return ::testing::AssertionFailure() << "no shown button " << path;
}

// Presses the key and runs one frame, so the machine has handled the press before the caller looks
// at the result. The function shares its name with the Key type; Key::Escape still compiles
// because a name before "::" is looked up among types and namespaces, not functions.
void Key(MachineWorld& w, Key key) {
    w.h.PressKey(key);
    w.h.Step();
}

TEST(Controls, LineAndBetButtonsWrapAroundAtBothEnds) {
    // One click and its result. `arrange` writes the starting value straight into the machine or
    // profile, and `read` fetches the value the click should have changed.
    struct Case {
        const char* button;
        std::function<void(MachineWorld&)> arrange;
        std::function<int(MachineWorld&)> read;
        int expected;
    };
    // Bet results are read through BetStep() and not from currentBet, because the stored number
    // may lie outside the table. In the last case 40 counts as step 9, and one step down gives 8.
    const Case cases[] = {
        {"LinesUp", [](MachineWorld& w) { w.slots().lineCount = 20; }, [](MachineWorld& w) { return w.slots().lineCount; }, 1},
        {"LinesUp", [](MachineWorld& w) { w.slots().lineCount = 7; }, [](MachineWorld& w) { return w.slots().lineCount; }, 8},
        {"LinesDown", [](MachineWorld& w) { w.slots().lineCount = 1; }, [](MachineWorld& w) { return w.slots().lineCount; }, 20},
        {"LinesDown", [](MachineWorld& w) { w.slots().lineCount = 7; }, [](MachineWorld& w) { return w.slots().lineCount; }, 6},
        {"BetUp", [](MachineWorld& w) { w.profile().currentBet = 9; }, [](MachineWorld& w) { return w.slots().BetStep(); }, 0},
        {"BetUp", [](MachineWorld& w) { w.profile().currentBet = 3; }, [](MachineWorld& w) { return w.slots().BetStep(); }, 4},
        {"BetDown", [](MachineWorld& w) { w.profile().currentBet = 0; }, [](MachineWorld& w) { return w.slots().BetStep(); }, 9},
        // a stored step beyond the bet table plays at the top step and steps down from there
        {"BetDown", [](MachineWorld& w) { w.profile().currentBet = 40; }, [](MachineWorld& w) { return w.slots().BetStep(); }, 8},
    };
    // All cases share this world. That works because each one sets the value it depends on before
    // its click, so nothing carries over from the case before.
    MachineWorld w;
    // The wrap-around numbers in the table hold only for bet steps 0 to 9 and for 20 lines, so a
    // differently set up machine stops the test here.
    ASSERT_EQ(w.slots().maxBet, 9);
    ASSERT_EQ(w.slots().linesInfo.lineInfo.size(), 20u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        c.arrange(w);
        ASSERT_TRUE(ClickObject(w.h, c.button));
        EXPECT_EQ(c.read(w), c.expected);
    }
    // the displays follow, and only the active lines' drawings show
    w.slots().lineCount = 4;
    // The line count was written directly, which is why the displays are checked only after a real
    // click has taken it from 4 to 5.
    ASSERT_TRUE(ClickObject(w.h, "LinesUp"));
    EXPECT_EQ(Shown(w, "LineCountText"), "5");
    int shown = 0;
    // Each line names its drawing's object by text. The search includes hidden objects and the
    // count takes just the active ones, so five lines in play must give exactly five.
    for (const LineInfo& line : w.slots().linesInfo.lineInfo)
        if (GameObject* o = w.h.engine().scene().FindIncludingInactive(line.lineParent); o && o->IsActiveSelf()) ++shown;
    EXPECT_EQ(shown, 5);
}

TEST(Controls, LinesAndBetStayDuringASpinABonusGameAndFreeSpins) {
    const std::pair<const char*, std::function<void(MachineWorld&)>> locks[] = {
        {"spin", [](MachineWorld& w) { w.slots().Spin(20); }},
        {"bonus game", [](MachineWorld& w) { w.profile().inBonusGame = true; }},
        {"free spins", [](MachineWorld& w) { w.profile().scatterSpinning = true; }},
    };
    for (const auto& [name, lock] : locks) {
        SCOPED_TRACE(name);
        // Each lock gets a machine of its own, since a running spin or a set flag would otherwise
        // still hold during the next case.
        MachineWorld w;
        // Step 3 and 10 lines are set before the lock and lie away from both ends of their ranges,
        // so wrap-around plays no part.
        w.profile().currentBet = 3;
        w.slots().lineCount = 10;
        lock(w);
        // The operations are called by name, past the pointer, so it is the methods themselves
        // that must refuse. CallByName returns true even when the lock leaves the call without
        // effect. MaxBet comes last; if it got through, it would leave 20 lines at step 9.
        for (const char* operation : {"IncreaseLines", "DecreaseLines", "IncreaseBet", "DecreaseBet", "MaxBet"})
            EXPECT_TRUE(w.slots().CallByName(operation));
        EXPECT_EQ(w.slots().lineCount, 10);
        EXPECT_EQ(w.slots().BetStep(), 3);
    }
}

TEST(Controls, TheSpinButtonSpendsLinesTimesTheBetPerLineAndShowsItAsTheTotalBet) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    // A short table with a fractional amount replaces the machine's own. maxBet is the index of
    // the last entry, so it has to shrink along with the table. Step 1 is then 2.5 per line, and
    // 20 lines cost 50.
    m.betAmounts = {1, 2.5f, 5};
    m.maxBet = 2;
    w.profile().currentBet = 1;
    // The fields were changed without a button press, so the displays have to be refreshed by
    // hand.
    m.UpdateText();
    EXPECT_EQ(Shown(w, "TotalBetText"), "50");
    EXPECT_EQ(Shown(w, "BetAmountText"), "2.5");
    // These are copies taken before the press. The stake of 50 must leave the coins and be added
    // in full to the experience.
    const float coins = w.profile().coins, experience = w.profile().experience;

    ASSERT_TRUE(ClickObject(w.h, "Spin"));
    EXPECT_TRUE(m.spinning);
    EXPECT_EQ(w.profile().coins, coins - 50);
    EXPECT_EQ(w.profile().experience, experience + 50);
}

TEST(Controls, ThePressedLookShowsWhileHeldAndDuringFreeSpinsThatIsAllTheSpinButtonDoes) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    // Free spins left over are what turns the Spin button into a mere picture change here; the
    // press must neither start a spin nor take coins.
    w.profile().scattersLeft = 3;
    // a bonus game announced holds the series, so no free spin starts by itself meanwhile
    m.tempBonusState = 1;
    const float coins = w.profile().coins;
    // The button is taken by its position in the list, so the next line makes sure that the first
    // entry really is Spin.
    const auto& spin = m.buttonInfo[0];
    ASSERT_EQ(spin.functionType, ButtonFunction::Spin);
    auto* picture = spin.sprite->GetComponent<SpriteRenderer>();

    // Press and release are separate calls with a frame after each, because the pressed picture
    // can be seen only while the button is held.
    ASSERT_TRUE(test::PressObject(w.h, "Spin"));
    w.h.Step();
    EXPECT_EQ(picture->sprite, spin.buttonDown);
    EXPECT_FALSE(m.spinning);
    EXPECT_EQ(w.profile().coins, coins);
    ASSERT_TRUE(test::ReleaseObject(w.h, "Spin"));
    w.h.Step();
    EXPECT_EQ(picture->sprite, spin.buttonUp);
}

TEST(Controls, ABlockingPanelABonusGameOrAPanelOverTheButtonKeepsPressesFromTheButtons) {
    const std::pair<const char*, std::function<void(OlvarSlots&)>> blocks[] = {
        {"quit", [](OlvarSlots& m) { m.QuitPanel->SetActive(true); }},
        {"bonus spin offer", [](OlvarSlots& m) { m.BonusSpinPanel->SetActive(true); }},
        {"double payout offer", [](OlvarSlots& m) { m.DoubleWinPanel->SetActive(true); }},
        {"boosts", [](OlvarSlots& m) { m.boostPanel->SetActive(true); }},
        {"out of money", [](OlvarSlots& m) { m.isOutofMoney->SetActive(true); }},
        {"bonus game", [](OlvarSlots& m) { m.userData->inBonusGame = true; }},
        // not a blocking panel, but its shade takes the press
        {"pay table", [](OlvarSlots& m) { m.PaytableOpen(); }},
    };
    for (const auto& [name, block] : blocks) {
        SCOPED_TRACE(name);
        // A fresh world for each block keeps an open panel or a set flag from also blocking the
        // next case.
        MachineWorld w;
        const float coins = w.profile().coins;
        const int lines = w.slots().lineCount;
        block(w.slots());
        w.h.Step();
        // ClickObject reports success although the press is blocked, so the proof lies in the
        // unchanged spin state, coins and line count below.
        ASSERT_TRUE(ClickObject(w.h, "Spin"));
        ASSERT_TRUE(ClickObject(w.h, "LinesUp"));
        EXPECT_FALSE(w.slots().spinning);
        EXPECT_EQ(w.profile().coins, coins);
        EXPECT_EQ(w.slots().lineCount, lines);
    }
}

TEST(Controls, TheBackKeyClosesThePanelsInItsOrderAndThenTogglesTheQuitQuestion) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    // Set beforehand so that the check after the loop can see it being cleared.
    w.profile().review = true;
    // The array lists the panels in the order the key must close them. All six are open at once,
    // so only the machine's own order decides which one goes.
    Ref<GameObject> order[] = {m.DoubleWinPanel, m.RateUs, m.boostPanel, m.isOutofMoney, m.settingsPanel, m.Paytable};
    for (auto& panel : order) panel->SetActive(true);
    for (size_t i = 0; i < std::size(order); ++i) {
        Key(w, Key::Escape);
        // Press i closes panel i and no other. After the second press (i = 1) the first two are
        // closed and the other four still open.
        for (size_t j = 0; j < std::size(order); ++j) EXPECT_EQ(order[j]->IsActiveSelf(), j > i) << "after press " << i << ", panel " << j;
        EXPECT_FALSE(m.QuitPanel->IsActiveSelf());
    }
    EXPECT_FALSE(w.profile().review) << "closing the rate-us panel answers it";
    Key(w, Key::Escape);
    EXPECT_TRUE(m.QuitPanel->IsActiveSelf());
    Key(w, Key::Escape);
    EXPECT_FALSE(m.QuitPanel->IsActiveSelf());

    // the bonus-spin offer is taken, not dismissed into the quit question
    m.BonusSpinPanel->SetActive(true);
    Key(w, Key::Escape);
    EXPECT_FALSE(m.QuitPanel->IsActiveSelf());
}

TEST(Controls, TheQuitPanelsButtonsQuitOrStay) {
    MachineWorld w;
    ManualClock clock;
    auto device = std::make_shared<RecordingDevice>(clock);
    // The recording device counts quit requests, so "Yes" can be tested without ending the test
    // program. It must be in place before that button is clicked.
    w.h.engine().services.device = device;
    Key(w, Key::Escape);
    ASSERT_TRUE(ClickUi(w, w.slots().QuitPanel.Get(), "No"));
    EXPECT_FALSE(w.slots().QuitPanel->IsActiveSelf());
    EXPECT_EQ(device->quitCount, 0);
    Key(w, Key::Escape);
    ASSERT_TRUE(ClickUi(w, w.slots().QuitPanel.Get(), "Yes"));
    EXPECT_EQ(device->quitCount, 1);
}

TEST(Controls, ANoWinSpinEmptiesTheWinDisplayAndAWinShowsWhatTheSpinPays) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    // Up to 60 spins may follow, so the balance must be large enough that none is refused.
    w.MakeRich();
    bool sawLoss = false, sawWin = false;
    // The results are drawn, so the loop spins until it has seen both a loss and a win. The flags
    // are checked after it; otherwise a run that met only one kind would pass without testing the
    // other.
    for (int i = 0; i < 60 && !(sawLoss && sawWin); ++i) {
        ASSERT_TRUE(w.SpinAndStop());
        // A spin may start free spins or a bonus game. Their end is awaited up to a limit, so that
        // the displays are read after the series and not in the middle of it.
        w.h.StepUntil([&] { return !w.profile().scatterSpinning && w.profile().scattersLeft == 0 && !w.profile().inBonusGame; }, 60 * 120);
        const std::string info = w.h.Find("InfoWord")->GetComponent<TextMesh>()->text;
        if (m.totalPayout == 0) {
            sawLoss = true;
            EXPECT_EQ(Shown(w, "TotalWinText"), "");
            EXPECT_EQ(info, "Playing 20 lines.Good Luck!!!");
        } else if (!w.profile().scatterSpinning) {
            sawWin = true;
            EXPECT_EQ(Shown(w, "TotalWinText"), FloatText(m.totalPayout));
            EXPECT_EQ(info, "Spin Pays: " + FloatText(m.totalPayout));
        }
    }
    EXPECT_TRUE(sawLoss);
    EXPECT_TRUE(sawWin);
}

TEST(Controls, ASpinGreysTheButtonsButThePayTableSettingsAndLobbyAndRelightsThemAtItsEnd) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    ASSERT_TRUE(ClickObject(w.h, "Spin"));
    ASSERT_TRUE(m.spinning);
    for (const auto& b : m.buttonInfo) {
        // These three buttons keep full brightness (1.0) during a spin, while the others drop to
        // half (0.5).
        const bool keepsLit = b.functionType == ButtonFunction::PayTable || b.functionType == ButtonFunction::Settings ||
                              b.functionType == ButtonFunction::Lobby;
        EXPECT_EQ(b.sprite->GetComponent<Renderer>()->material().color.r, keepsLit ? 1.0f : 0.5f) << b.sprite->name;
    }
    ASSERT_TRUE(w.FinishSpin());
    // The drawn result may bring free spins or the bonus-spin offer, so the colours are read only
    // after these are over. The extra frame lets the buttons be lit again.
    w.h.StepUntil([&] { return w.profile().scattersLeft == 0 && !w.profile().scatterSpinning && !m.BonusSpinPanel->IsActiveSelf(); });
    w.h.Step();
    for (const auto& b : m.buttonInfo) EXPECT_EQ(b.sprite->GetComponent<Renderer>()->material().color.r, 1.0f) << b.sprite->name;
}

TEST(Controls, MaxBetPlaysAllLinesAtTheTopStepAndKeepsThemWhenTheSpinIsRefused) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    m.lineCount = 3;
    // Both the real and the shown balance are set, so no count-up is running between them.
    w.profile().coins = w.profile().fluxCoins = 50;  // the top step costs 20 × 1000
    ASSERT_TRUE(ClickObject(w.h, "MaxBet"));
    EXPECT_FALSE(m.spinning);
    // The refusal comes after lines and bet have been raised, and neither goes back to its earlier
    // value.
    EXPECT_EQ(m.lineCount, 20);
    EXPECT_EQ(m.BetStep(), 9);
    EXPECT_EQ(Shown(w, "TotalBetText"), "20000");

    ASSERT_TRUE(m.isOutofMoney->IsActiveSelf()) << "the refusal offers coins";
    // The open offer blocks the machine's buttons, so it has to be closed before MaxBet can be
    // clicked again.
    m.isOutofMoney->SetActive(false);
    w.MakeRich();
    const float coins = w.profile().coins;
    ASSERT_TRUE(ClickObject(w.h, "MaxBet"));
    EXPECT_TRUE(m.spinning);
    EXPECT_EQ(w.profile().coins, coins - 20000);
}

TEST(Controls, ThePayTableButtonShowsEveryPayingSymbolAndItsCloseButtonHidesIt) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    ASSERT_TRUE(ClickObject(w.h, "PayTable"));
    ASSERT_TRUE(m.Paytable->IsActiveSelf());
    std::string texts;
    // The separator keeps the searches below from matching text that runs from one label into the
    // next.
    for (UIText* t : m.Paytable->GetComponentsInChildren<UIText>()) texts += t->text + "|";
    // the seven's line of the machine's file: x5 2000, x4 500, x3 100, x2 10
    EXPECT_NE(texts.find("x5  2000\nx4  500\nx3  100\nx2  10"), std::string::npos) << texts;
    EXPECT_NE(texts.find("3, 4 or 5 anywhere on the reels win 3, 8 or 15 free spins"), std::string::npos);
    ASSERT_TRUE(ClickUi(w, m.Paytable.Get(), "PaytableClose"));
    EXPECT_FALSE(m.Paytable->IsActiveSelf());
}

TEST(Controls, TheStoreAndPrivacyLinksOpenThroughTheDeviceWithTheServiceAddresses) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    ManualClock clock;
    auto device = std::make_shared<RecordingDevice>(clock);
    w.h.engine().services.device = device;
    // a run without settings opens nothing and says so once
    m.PrivacyPolicy();
    m.PrivacyPolicy();
    EXPECT_TRUE(device->requestedUrls.empty());
    EXPECT_EQ(w.h.log().Count("no service settings"), 1u);
    // the program puts the settings in force on the engine
    auto settings = LoadServiceSettings(
        {.builtInFile = std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets/config/services.json"}, w.h.log());
    ASSERT_TRUE(settings);
    w.h.engine().services.settings = std::make_shared<const ServiceSettings>(*settings);
    m.RateUs->SetActive(true);
    w.profile().review = true;
    // Copied before the click, because accepting the rating raises the counter by 10, both in the
    // profile and in the stored preferences.
    const int counter = w.profile().counterrateUs;

    device->platform = PlatformKind::Android;
    ASSERT_TRUE(ClickUi(w, m.RateUs.Get(), "rateuson"));
    EXPECT_FALSE(m.RateUs->IsActiveSelf());
    EXPECT_FALSE(w.profile().review);
    EXPECT_TRUE(w.profile().rateusactive);
    EXPECT_EQ(w.profile().counterrateUs, counter + 10);
    EXPECT_EQ(w.prefs->GetInt(prefkeys::kRateUsCounter), counter + 10);

    device->platform = PlatformKind::Other;
    // Called directly because the click above has closed the panel. The platform is read at each
    // call, so the same method now asks for the web address of the store page.
    m.rateuson();
    m.PrivacyPolicy();
    // The list is compared in order: the Android request, the one for the other platform, then the
    // privacy page. The two calls made without settings have left no entry.
    EXPECT_EQ(device->requestedUrls,
              (std::vector<std::string>{"market://details?id=com.sundral.slots",
                                        "https://play.google.com/store/apps/details?id=com.sundral.slots",
                                        "https://sundral.example/privacy-policy.html"}));
}

TEST(Controls, TheLobbyButtonLeavesForTheLobbyOnlyWhenNothingIsInPlay) {
    MachineWorld w;
    // The log may already mention the Lobby, so later counts are compared with this one and not
    // with zero.
    const size_t before = w.h.log().Count("Lobby");
    w.profile().inBonusGame = true;
    EXPECT_TRUE(w.slots().CallByName("Lobby"));
    w.profile().inBonusGame = false;
    w.slots().Spin(20);
    // The click arrives while the reels turn and must be dropped, not kept for later: the count is
    // still unchanged once the spin has finished.
    ASSERT_TRUE(ClickObject(w.h, "Lobby"));
    ASSERT_TRUE(w.FinishSpin());
    EXPECT_EQ(w.h.log().Count("Lobby"), before) << "held while a bonus game or a spin runs";

    ASSERT_TRUE(ClickObject(w.h, "Lobby"));
    w.h.Step();
    EXPECT_GT(w.h.log().Count("Lobby"), before) << "the scene is asked for (and, unknown yet, refused in the log)";
    // The same object at the same address shows that the scene was not rebuilt.
    EXPECT_EQ(w.h.FindBehaviour<OlvarSlots>("SlotCamera"), &w.slots()) << "the machine stays";
}

TEST(Controls, TheSettingsPanelSwitchesSoundMusicAndWindowModeAndRemembersThem) {
    // Declared outside the block below, so the folder outlives the first world and the second one
    // finds the preferences that were saved there.
    TempFolder folder;
    test::HarnessOptions options{.seed = 5};
    options.dataDir = folder.Path();
    {
        // This world is destroyed at the end of the block, before the second is built, so the
        // second can know the choices only from the stored data.
        MachineWorld w(options);
        OlvarSlots& m = w.slots();
        std::vector<bool> windowModes;
        // Records each requested window mode in place of changing a real window. The list is
        // captured by reference and must live as long as the hook can be called.
        w.h.engine().runState.Get<WindowModeHook>().setFullscreen = [&](bool full) { windowModes.push_back(full); };
        ASSERT_TRUE(ClickObject(w.h, "Settings"));
        ASSERT_TRUE(m.settingsPanel->IsActiveSelf());

        ASSERT_TRUE(ClickUi(w, m.settingsPanel.Get(), "SettingsSound"));
        // The click stores the setting; the frame lets the audio sources take over the new mute
        // state before it is read.
        w.h.Step();
        EXPECT_EQ(w.prefs->GetInt(prefkeys::kSettingsSound), 0);
        EXPECT_TRUE(m.specialAudio->mute);
        EXPECT_FALSE(m.backgroundSpinAudio->mute) << "music is a switch of its own";
        ASSERT_TRUE(ClickUi(w, m.settingsPanel.Get(), "SettingsMusic"));
        w.h.Step();
        EXPECT_TRUE(m.backgroundSpinAudio->mute);
        ASSERT_TRUE(ClickUi(w, m.settingsPanel.Get(), "SettingsFullscreen"));
        EXPECT_EQ(windowModes, std::vector<bool>{true});
        ASSERT_TRUE(ClickUi(w, m.settingsPanel.Get(), "SettingsClose"));
        EXPECT_FALSE(m.settingsPanel->IsActiveSelf());
    }
    MachineWorld again(options);
    EXPECT_FALSE(again.slots().settingsSound);
    EXPECT_FALSE(again.slots().settingsMusic);
    EXPECT_TRUE(again.slots().settingsFullscreen);
    EXPECT_TRUE(LoadPlayerSettings(*again.prefs).fullscreen);
    // The loaded settings are there from the start, but the mute state is checked after a frame,
    // as in the first world.
    again.h.Step();
    EXPECT_TRUE(again.slots().backgroundSpinAudio->mute);
}

}  // namespace
}  // namespace sundral
