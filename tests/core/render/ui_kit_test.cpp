// The UI kit: a modal panel starts hidden, dims the screen and keeps presses from what lies
// behind it; its buttons call their listener; a missing picture still shows a rectangle.
#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/resources.h"
#include "core/ui_kit.h"
#include "tests/support/scene_harness.h"

namespace sundral {
namespace {

using test::SceneHarness;

TEST(UiKit, APanelIsHiddenDimsTheScreenWhenShownAndItsButtonsClick) {
    SceneHarness h;
    ModalPanel panel;
    UIButton* behind = nullptr;
    int clicksBehind = 0, clicksOnPanel = 0;
    h.LoadScene("Kit", [&](Scene& s) {
        // Names a picture that does not exist, so the panel's back has to fall back to a plain
        // coloured rectangle.
        UiKit kit(s, h.engine().Module<Resources>(), {.panelSprite = "sprites/ui/no_such_back.svg"});
        GameObject& hud = kit.Canvas("Hud", 0);
        // Covers the whole 480 x 800 area, so any click counts here unless something above it
        // takes the press.
        behind = &kit.Button(hud, "Behind", {0, 0, 480, 800}, "BEHIND", [&] { ++clicksBehind; });
        panel = kit.Panel("Panel", {40, 250, 400, 300}, "TITLE", 5);
        kit.Button(*panel.back, "Ok", {120, 200, 160, 56}, "OK", [&] { ++clicksOnPanel; });
    });
    h.Step();
    ASSERT_NE(panel.root, nullptr);
    EXPECT_FALSE(panel.root->IsActiveSelf());
    ASSERT_NE(panel.title, nullptr);
    EXPECT_EQ(panel.title->text, "TITLE");
    const UIImage* back = panel.back->GetComponent<UIImage>();
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->sprite) << "the picture does not exist";
    EXPECT_GT(back->color.a, 0.5f) << "a missing picture still shows a rectangle";

    h.ClickGui({100, 100});
    EXPECT_EQ(clicksBehind, 1) << "with the panel hidden the button behind takes the click";

    // The same point is clicked before and after showing the panel. At y 100 it lies above the
    // panel's top edge at 250, so only the shade can be what stops the second click.
    panel.root->SetActive(true);
    h.Step();
    h.ClickGui({100, 100});
    EXPECT_EQ(clicksBehind, 1) << "the shade keeps presses from the button behind";
    // The button's rect is relative to the panel: its centre is (120 + 80, 200 + 28) = (200, 228),
    // and the panel's corner (40, 250) is added to reach the screen point.
    h.ClickGui({40 + 200, 250 + 228});
    EXPECT_EQ(clicksOnPanel, 1);
}

TEST(UiKit, APanelsTitleRowStartsWhereTheLookSays) {
    SceneHarness h;
    ModalPanel plain, lowered;
    h.LoadScene("Kit", [&](Scene& s) {
        UiKit kit(s, h.engine().Module<Resources>());
        plain = kit.Panel("Plain", {40, 250, 400, 300}, "TITLE", 5);
        // Only titleTop is given, and the other settings keep their defaults, so a difference
        // between the two panels comes from it alone. The first kit shows the default of 20.
        UiKit other(s, h.engine().Module<Resources>(), {.titleTop = 30});
        lowered = other.Panel("Lowered", {40, 250, 400, 300}, "TITLE", 5);
    });
    ASSERT_TRUE(plain.title && lowered.title);
    EXPECT_EQ(plain.title->rect.y, 20);
    EXPECT_EQ(lowered.title->rect.y, 30);
    // Lowering the title moves its row without shrinking it.
    EXPECT_EQ(lowered.title->rect.height, plain.title->rect.height);
}

}  // namespace
}  // namespace sundral
