// The shared controls: the press by ray, the call a button makes, the looks, the greying during
// a spin and the wrap-arounds of the line and bet controls.
#include <gtest/gtest.h>

#include "core/engine.h"
#include "slot/shared/controls.h"
#include "tests/slot/shared/parts_world.h"

namespace sundral {
namespace {

using test::PartsWorld;

// The tests pick buttons by index, so the order of this table matters. The last row names an
// object that the scene lacks; its entry is kept, empty, so that the result still lines up with
// the table.
std::vector<machine::ButtonInfo> Buttons(PartsWorld& w) {
    std::vector<sundral::ButtonInfo> table{
        {.sprite = {"SpinButton", {}}, .functionType = ButtonFunction::Spin},
        {.sprite = {"BetButton", {}}, .functionType = ButtonFunction::IncreaseBet},
        {.sprite = {"LobbyButton", {}}, .functionType = ButtonFunction::Lobby},
        {.sprite = {"NotInTheScene", {}}, .functionType = ButtonFunction::PayTable},
    };
    return machine::FindButtons(w.h.engine(), w.h.engine().scene(), table);
}

TEST(SharedControls, APressReachesTheButtonUnderItAndCallsItsOperationAfterTheUpdate) {
    PartsWorld w;
    auto buttons = Buttons(w);
    ASSERT_FALSE(buttons[3].sprite) << "a button whose object is missing stays empty";
    int spins = 0;
    // Takes the path of a real press: the object's position becomes a screen point, the ray finds
    // what lies under it, and the hit is then matched against the buttons. Spin arrives as a
    // callback, while the other operations are called on the probe by name.
    auto press = [&](const char* object) {
        GameObject* hit = machine::PressedObject(w.h.engine(), w.camera(), w.ScreenPoint(object));
        machine::PressButtonsOn(w.probe(), buttons, hit, false, [&] { ++spins; });
    };

    press("SpinButton");
    EXPECT_EQ(spins, 1) << "Spin is called at once";
    press("BetButton");
    EXPECT_TRUE(w.probe().calls.empty()) << "other buttons are called deferred by zero seconds";
    // The deferred call is due at once but only runs within a frame, so without this step the list
    // would still be empty.
    w.h.Step();
    EXPECT_EQ(w.probe().calls, std::vector<std::string>{"IncreaseBet"});

    EXPECT_EQ(machine::PressedObject(w.h.engine(), w.camera(), {1, 1}), nullptr) << "a press on nothing";
    // A blocker that returns true claims the point for the UI. This one claims every point, so
    // even a press at the centre of a button must find nothing.
    w.h.engine().pointerBlockers.push_back([](Vec2) { return true; });
    EXPECT_EQ(machine::PressedObject(w.h.engine(), w.camera(), w.ScreenPoint("LobbyButton")), nullptr)
        << "a press the on-screen UI takes reaches no button";
}

TEST(SharedControls, ThePressedLookIsShownOnlyWhenAskedAndTheReleasedLookComesBack) {
    PartsWorld w;
    auto buttons = Buttons(w);
    // The test only needs two distinct sprites to tell which one is shown, so they are created
    // without an image.
    auto up = Sprite::Create(nullptr, 100), down = Sprite::Create(nullptr, 100);
    buttons[1].buttonUp = up;
    buttons[1].buttonDown = down;
    auto& picture = *w.h.Find("BetButton")->GetComponent<SpriteRenderer>();
    picture.sprite = up;

    // The empty callback is acceptable because the pressed button is not Spin, the one that would
    // call it.
    machine::PressButtonsOn(w.probe(), buttons, w.h.Find("BetButton"), false, {});
    EXPECT_EQ(picture.sprite, up) << "the cascade machine shows no pressed sprite";
    machine::PressButtonsOn(w.probe(), buttons, w.h.Find("BetButton"), true, {});
    EXPECT_EQ(picture.sprite, down);
    machine::ButtonsUp(buttons);
    EXPECT_EQ(picture.sprite, up);
}

TEST(SharedControls, DarkeningSparesPayTableSettingsAndLobby) {
    PartsWorld w;
    auto buttons = Buttons(w);
    // The list still contains the button without an object, so darkening, lightening and releasing
    // all have to step over empty entries.
    machine::DarkenButtons(buttons);
    auto colour = [&](const char* o) { return w.h.Find(o)->GetComponent<SpriteRenderer>()->material().color; };
    // Darkening takes the white sprite from 1 to 0.5 per channel, and lightening must bring it
    // back to exactly 1.
    EXPECT_EQ(colour("SpinButton").r, 0.5f);
    EXPECT_EQ(colour("BetButton").g, 0.5f);
    EXPECT_EQ(colour("LobbyButton").r, 1.0f) << "Lobby stays lit during a spin";
    machine::LightenButtons(buttons);
    EXPECT_EQ(colour("SpinButton").r, 1.0f);
}

// Line counts run from 1 to the maximum, but bet steps are indices from 0 to the top step
// inclusive. Going up from the end therefore leads to 1 for lines and to 0 for bets. The top step
// is held to the last index of the bet table, so 18 entries limit a maximum of 30 to 17, and an
// empty table gives 0 instead of -1.
TEST(SharedControls, LineAndBetControlsWrapAroundAtBothEnds) {
    struct Case {
        const char* what;
        int got, expected;
    };
    const Case cases[] = {
        {"20 lines up", machine::NextLineCount(20, 20), 1},
        {"7 lines up", machine::NextLineCount(7, 20), 8},
        {"1 line down", machine::PreviousLineCount(1, 20), 20},
        {"7 lines down", machine::PreviousLineCount(7, 20), 6},
        {"step 17 up", machine::NextBetStep(17, 17), 0},
        {"step 0 down", machine::PreviousBetStep(0, 17), 17},
        {"step 3 up", machine::NextBetStep(3, 17), 4},
        {"a maxBet past the table", machine::TopBetStep(30, std::vector<float>(18, 1.0f)), 17},
        {"no bet table", machine::TopBetStep(5, {}), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

}  // namespace
}  // namespace sundral
