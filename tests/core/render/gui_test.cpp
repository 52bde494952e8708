// The immediate-mode GUI driven through the scene harness with no renderer: button press and
// release rules, the scaling matrix, layout runs, sliders and text-field editing.
#include <gtest/gtest.h>

#include <functional>

#include "core/gui.h"
#include "tests/support/scene_harness.h"

namespace sundral {
namespace {

using test::SceneHarness;

// Runs a function on every GUI pass.
class GuiProbe final : public Behaviour {
public:
    std::function<void(Gui&)> draw;
    void OnGUI() override {
        // The component is added before its function is assigned, so an empty function is skipped.
        if (draw) draw(engine().Module<Gui>());
    }
    std::string_view ClassName() const override { return "GuiProbe"; }
};

struct GuiFixture : ::testing::Test {
    SceneHarness h;
    GuiProbe* probe = nullptr;
    // The function is copied, but what it captures by reference is not, so those variables must
    // live as long as the test goes on stepping. The first pass has already run when this returns.
    void Draw(std::function<void(Gui&)> fn) {
        h.LoadScene("Gui", [this, fn](Scene& s) {
            probe = &s.CreateObject("Probe").AddComponent<GuiProbe>();
            probe->draw = fn;
        });
        h.Step();
    }
    // GUI point (480 x 800 space, origin top-left) to a screen point of the harness
    Vec2 At(float x, float y) { return SceneHarness::GuiToScreen({x, y}, h.engine().screen); }
};

TEST_F(GuiFixture, AButtonIsPressedOnlyWhenReleasedOverItAfterBeingPressedOnIt) {
    struct Case {
        const char* name;
        Vec2 press, release;
        bool pressed;
    };
    const Case cases[] = {
        {"press and release inside", {150, 120}, {160, 130}, true},
        {"press inside, release outside", {150, 120}, {400, 500}, false},
        {"press outside, release inside", {400, 500}, {150, 120}, false},
    };
    for (const Case& c : cases) {
        int presses = 0;
        // The counter belongs to one case, so each case builds the scene again with a function
        // that counts into its own.
        Draw([&](Gui& gui) {
            if (gui.Button({100, 100, 120, 40}, "OK")) ++presses;
        });
        h.PressAt(At(c.press.x, c.press.y));
        h.Step();
        EXPECT_EQ(presses, 0) << c.name << ": a press alone is not a click";
        h.ReleaseAt(At(c.release.x, c.release.y));
        // The extra frames show that a click is reported in one pass and not again in the
        // following ones.
        h.Step(3);
        EXPECT_EQ(presses, c.pressed ? 1 : 0) << c.name;
    }
}

TEST_F(GuiFixture, APressAndReleaseInTheSameFrameStillClicksOnce) {
    int presses = 0;
    Draw([&](Gui& gui) {
        if (gui.Button({100, 100, 120, 40}, "OK")) ++presses;
    });
    // Both events are queued before the next frame, so no frame ends with the button held down.
    // The click must still be seen, and the second frame must not repeat it.
    h.PressAt(At(120, 110));
    h.ReleaseAt(At(120, 110));
    h.Step(2);
    EXPECT_EQ(presses, 1);
}

TEST_F(GuiFixture, ADisabledButtonDoesNotAnswer) {
    int presses = 0;
    Draw([&](Gui& gui) {
        // The enabled state applies to what is drawn after it, so it is set ahead of the button in
        // each pass.
        gui.SetEnabled(false);
        if (gui.Button({100, 100, 120, 40}, "OK")) ++presses;
    });
    h.ClickAt(At(120, 110));
    EXPECT_EQ(presses, 0);
}

TEST(GuiMatrix, AVirtualScreenIsScaledToTheWindowSoButtonsAreHitWhereTheyAreDrawn) {
    SceneHarness h({.screen = {960, 1200}});
    int presses = 0;
    h.LoadScene("Scaled", [&](Scene& s) {
        s.CreateObject("Probe").AddComponent<GuiProbe>().draw = [&](Gui& gui) {
            // Each axis has its own scale here: 960 / 480 = 2 across and 1200 / 800 = 1.5 down.
            gui.SetVirtualScreen(480, 800);
            if (gui.Button({400, 700, 60, 60}, "X")) ++presses;
        };
    });
    h.Step();
    // (430, 730) in the virtual screen is (860, 1095) on a 960 x 1200 screen counted from the top
    h.ClickAt({860, 1200 - 1095});
    EXPECT_EQ(presses, 1);
    h.ClickAt({430, 1200 - 730});  // the unscaled point misses
    EXPECT_EQ(presses, 1);
    // The recorded rectangles are in screen pixels, after scaling: x is 400 x 2 = 800 and the
    // height 60 x 1.5 = 90.
    const DrawList* list = h.engine().Module<Gui>().FrameDrawList();
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->empty());
    EXPECT_FLOAT_EQ(list->front().rect.x, 800);
    EXPECT_FLOAT_EQ(list->front().rect.height, 90);
}

TEST(GuiMatrix, ALandscapeScreenShowsTheVirtualScreenInACentredPortraitColumn) {
    SceneHarness h({.screen = {1600, 800}});
    int presses = 0;
    h.LoadScene("Landscape", [&](Scene& s) {
        s.CreateObject("Probe").AddComponent<GuiProbe>().draw = [&](Gui& gui) {
            // The height gives a scale of 800 / 800 = 1. The column is then 480 wide and starts at
            // (1600 - 480) / 2 = 560.
            gui.SetVirtualScreen(480, 800);
            if (gui.Button({400, 700, 60, 60}, "X")) ++presses;
        };
    });
    h.Step();
    // one scale (1) for both axes and the column centred: x 560 + 430
    h.ClickAt({560 + 430, 800 - 730});
    EXPECT_EQ(presses, 1);
    const DrawList* list = h.engine().Module<Gui>().FrameDrawList();
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->empty());
    // 560 + 400 = 960. Stretching across the whole width would have made the button 200 wide and
    // not 60.
    EXPECT_FLOAT_EQ(list->front().rect.x, 960);
    EXPECT_FLOAT_EQ(list->front().rect.width, 60);
}

TEST_F(GuiFixture, GroupsPlaceTheirContentRelativeToTheirCornerAndClipIt) {
    Rect placed;
    Draw([&](Gui& gui) {
        gui.BeginGroup({50, 60, 100, 100});
        gui.Box({10, 20, 200, 30}, "wide");
        // This is read while the group is still open, to show that the position is already
        // absolute when the box is recorded: 50 + 10 = 60 and 60 + 20 = 80.
        placed = gui.FrameDrawList()->front().rect;
        gui.EndGroup();
    });
    EXPECT_FLOAT_EQ(placed.x, 60);
    EXPECT_FLOAT_EQ(placed.y, 80);
    const DrawCommand& box = h.engine().Module<Gui>().FrameDrawList()->front();
    // The box would reach x = 60 + 200 = 260. The group ends at 50 + 100 = 150, and that limit is
    // recorded as a clip rectangle beside the box.
    EXPECT_TRUE(box.clipped);
    EXPECT_FLOAT_EQ(box.clip.xMax(), 150);
}

TEST_F(GuiFixture, LayoutRunsPlaceElementsOneAfterAnotherWithTheSkinSpacing) {
    Rect name, field, button, below;
    Draw([&](Gui& gui) {
        float gap = gui.CurrentSkin().layoutSpacing;
        // The sums below count on a spacing of 4, so another skin value fails here first. The
        // assertion leaves only this function, not the whole test.
        ASSERT_EQ(gap, 4);
        gui.layout.BeginArea({10, 20, 400, 300});
        gui.layout.BeginHorizontal();
        name = gui.layout.GetRect("Name", gui.CurrentSkin().label, {60, 20});
        // The space takes the place of no gap and adds none of its own: the field starts at 60 +
        // 40 + 4 = 104.
        gui.layout.Space(40);
        field = gui.layout.GetRect("", gui.CurrentSkin().textField, {100, 24});
        gui.layout.EndHorizontal();
        button = gui.layout.GetRect("Save", gui.CurrentSkin().button, {80, 30});
        // A nested column follows the button like any other element, so its first child sits at 24
        // + 4 + 30 + 4 = 62.
        gui.layout.BeginVertical();
        below = gui.layout.GetRect("x", gui.CurrentSkin().label, {50, 10});
        gui.layout.EndVertical();
        gui.layout.EndArea();
    });
    // inside the area, positions are relative to its corner
    EXPECT_EQ(name, (Rect{0, 0, 60, 20}));
    EXPECT_EQ(field, (Rect{60 + 40 + 4, 0, 100, 24}));
    // the row is as tall as its tallest element
    EXPECT_EQ(button, (Rect{0, 24 + 4, 80, 30}));
    EXPECT_EQ(below, (Rect{0, 24 + 4 + 30 + 4, 50, 10}));
}

TEST_F(GuiFixture, AStretchingElementInAColumnTakesTheColumnWidth) {
    Rect r;
    Draw([&](Gui& gui) {
        gui.layout.BeginArea({0, 0, 300, 200});
        // The empty size sets neither width nor height. The width comes from the column and the
        // height from the button's style and text.
        r = gui.layout.GetRect("Go", gui.CurrentSkin().button, {});
        gui.layout.EndArea();
    });
    EXPECT_FLOAT_EQ(r.width, 300);
    EXPECT_GT(r.height, 0);
}

TEST_F(GuiFixture, ASliderFollowsThePointerWhileHeldAndStaysWithinItsRange) {
    float value = 0.5f;
    // The slider gets the value and hands back the new one, so the caller must store it between
    // passes.
    Draw([&](Gui& gui) { value = gui.HorizontalSlider({100, 100, 216, 20}, value, 0, 10); });
    // thumb 16 wide: the travel runs from x 108 to x 308
    h.PressAt(At(158, 110));
    h.Step();
    // The thumb's centre is put under the pointer: (158 - 108) / 200 = 0.25 of the range, which is
    // 2.5.
    EXPECT_NEAR(value, 2.5f, 1e-4);
    // The pointer is now far outside the slider, which still follows it because the press began
    // there.
    h.engine().input.Push({InputEvent::Kind::PointerMove, At(1000, 110)});
    h.Step();
    EXPECT_FLOAT_EQ(value, 10) << "dragging past the end holds the maximum";
    h.ReleaseAt(At(1000, 110));
    h.Step();
    // While held, x 108 would mean the value 0, so a slider that had not let go would show it
    // clearly.
    h.engine().input.Push({InputEvent::Kind::PointerMove, At(108, 110)});
    h.Step();
    EXPECT_FLOAT_EQ(value, 10) << "after the release the pointer no longer moves the slider";
}

TEST_F(GuiFixture, ATextFieldEditsOnlyWhileFocusedAndRespectsItsLimit) {
    std::string text = "ab";
    // As with the slider, the text lives in the test and is passed in anew on each pass.
    Draw([&](Gui& gui) { text = gui.TextField({100, 100, 200, 30}, text, 6); });
    h.TypeText("zz");
    EXPECT_EQ(text, "ab") << "typing before the field is focused does nothing";

    h.ClickAt(At(150, 115));
    // The click left the caret behind "ab". Only four more characters fit, so "g" and "h" are
    // dropped.
    h.TypeText("cdefgh");
    EXPECT_EQ(text, "abcdef") << "the limit is 6 characters";
    h.PressKey(Key::Backspace);
    EXPECT_EQ(text, "abcde");
    // Two steps left put the caret between "c" and "d". Backspace then takes the "c" before it,
    // and the "X" goes in at the same place.
    h.PressKey(Key::Left);
    h.PressKey(Key::Left);
    h.PressKey(Key::Backspace);
    EXPECT_EQ(text, "abde");
    h.TypeText("X");
    EXPECT_EQ(text, "abXde");

    h.ClickAt(At(400, 600));
    h.TypeText("q");
    EXPECT_EQ(text, "abXde") << "a press elsewhere takes the focus away";
}

TEST_F(GuiFixture, BackspaceRemovesAWholeMultiByteCharacter) {
    // The last letter takes two bytes in UTF-8. Removing one byte would leave half a character at
    // the end.
    std::string text = "caf\xc3\xa9";  // café
    Draw([&](Gui& gui) { text = gui.TextField({0, 0, 200, 30}, text); });
    h.ClickAt(At(20, 15));
    h.PressKey(Key::Backspace);
    EXPECT_EQ(text, "caf");
}

TEST_F(GuiFixture, ColoursTintTheRecordedDrawingAndAreResetEveryFrame) {
    int frame = 0;
    Draw([&](Gui& gui) {
        // Red is set in the first pass alone. If it lasted into the next frame, the label's colour
        // would differ from the skin's.
        if (frame++ == 0) gui.SetColor({1, 0, 0, 1});
        gui.Label({0, 0, 100, 20}, "hi");
    });
    // the first pass ran in the load step above with red
    h.Step();
    const DrawList* list = h.engine().Module<Gui>().FrameDrawList();
    ASSERT_NE(list, nullptr);
    // One entry shows that the list starts afresh each frame and does not pile up the labels of
    // earlier passes.
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front().color, h.engine().Module<Gui>().CurrentSkin().label.normal.textColor);
}

}  // namespace
}  // namespace sundral
