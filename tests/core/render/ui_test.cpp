// The retained UI: clicks reach buttons (and only interactable, shown ones), drop-downs report a
// changed value, fill fractions shape the drawing, and a press on the UI never reaches colliders.
#include <gtest/gtest.h>

#include "core/ui.h"
#include "tests/support/scene_harness.h"

namespace sundral {
namespace {

using test::SceneHarness;

// A stand-in for a physics world: every point hits the one object it was given.
class EverywhereCollider final : public SceneSystem {
public:
    explicit EverywhereCollider(Scene&) {}
    GameObject* target = nullptr;
    // Ignores the point, so a press that gets past the UI lands on the target wherever it was
    // made.
    Pick PickAt(Vec2) override { return {target, 1}; }
};

// Counts the presses that reach the world object. A count still at 0 after a click shows that the
// UI took the press.
class PressProbe final : public Behaviour {
public:
    int downs = 0;
    void OnMouseDown() override { ++downs; }
    std::string_view ClassName() const override { return "PressProbe"; }
};

// The scene the tests share: a panel holding a labelled button, a separate drop-down on the same
// canvas, and a world object under everything. The click points in the tests depend on the rects
// set here.
struct UiFixture : ::testing::Test {
    SceneHarness h;
    UIButton* button = nullptr;
    UIDropdown* dropdown = nullptr;
    GameObject* panel = nullptr;
    PressProbe* probe = nullptr;
    int clicks = 0;
    std::vector<int> changes;

    void SetUp() override {
        h.LoadScene("UI", [this](Scene& s) {
            GameObject& world = s.CreateObject("World Object");
            probe = &world.AddComponent<PressProbe>();
            s.System<EverywhereCollider>().target = &world;

            GameObject& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            panel = &s.CreateObject("Panel", &canvas);
            // Child rects are relative to their parent. The button at (20, 20) in this panel
            // covers x 120 to 220 and y 120 to 160, so (150, 140) hits it while (250, 250) hits
            // the panel alone.
            panel->AddComponent<UIImage>().rect = {100, 100, 200, 200};
            GameObject& b = s.CreateObject("Button", panel);
            b.AddComponent<UIImage>().rect = {20, 20, 100, 40};
            button = &b.AddComponent<UIButton>();
            // The image and the button on one object each carry a rect, so both are given the same
            // area.
            button->rect = {20, 20, 100, 40};
            button->onClick.AddListener([this] { ++clicks; });
            GameObject& label = s.CreateObject("Label", &b);
            label.AddComponent<UIText>().text = "Go";

            GameObject& d = s.CreateObject("Drop", &canvas);
            dropdown = &d.AddComponent<UIDropdown>();
            dropdown->rect = {300, 600, 150, 40};
            dropdown->options = {"One", "Two", "Three"};
            dropdown->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
        });
        h.Step();
    }
    // Turns a point in the coordinates of the rects into the screen point that the harness's click
    // and press calls take.
    Vec2 At(float x, float y) { return SceneHarness::GuiToScreen({x, y}, h.engine().screen); }
};

TEST_F(UiFixture, AClickOnAButtonOrItsLabelCallsItsListenersAndNeverTheColliderBelow) {
    h.ClickAt(At(150, 140));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(probe->downs, 0) << "the press landed on the UI";
    // outside every element the press goes to the collider
    h.ClickAt(At(20, 700));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(probe->downs, 1);
}

TEST_F(UiFixture, APanelBlocksPressesButOnlyButtonsAnswerThem) {
    // Inside the panel but outside the button: an image with no button on it still keeps the press
    // from the world.
    h.ClickAt(At(250, 250));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(probe->downs, 0);
}

// Clicks where the button was, so the press now has to fall through to the world object.
TEST_F(UiFixture, AHiddenPanelNeitherClicksNorBlocks) {
    panel->SetActive(false);
    h.ClickAt(At(150, 140));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(probe->downs, 1);
}

TEST_F(UiFixture, ANonInteractableButtonIgnoresClicksAndAPressDraggedOffIsNoClick) {
    button->interactable = false;
    h.ClickAt(At(150, 140));
    EXPECT_EQ(clicks, 0);
    button->interactable = true;
    // Pressed on the button but released over empty canvas at (450, 20). A click needs both on the
    // button, and the step between puts them in separate frames.
    h.PressAt(At(150, 140));
    h.Step();
    h.ReleaseAt(At(450, 20));
    h.Step();
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiFixture, ADropDownOpensOnAClickAndReportsTheOptionChosen) {
    h.ClickAt(At(350, 620));
    ASSERT_TRUE(dropdown->isExpanded());
    // options hang below the box, one box height each: "Three" is the third
    h.ClickAt(At(350, 640 + 2 * 40 + 20));
    // The click was at y 740, in the middle of the third row, which runs from 720 to 760. That is
    // index 2, and choosing closes the list.
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value, 2);
    EXPECT_EQ(changes, std::vector<int>{2});
    // The open list reaches below the drop-down's own rect, which ends at y 640, and must still
    // keep the press from the world.
    EXPECT_EQ(probe->downs, 0);
    dropdown->SetValue(2);
    EXPECT_EQ(changes.size(), 1u) << "setting the same value is no change";
}

// Closing by a press elsewhere leaves the value alone and calls no listener.
TEST_F(UiFixture, APressOutsideAnOpenDropDownClosesItWithoutAChange) {
    h.ClickAt(At(350, 620));
    h.ClickAt(At(20, 20));
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_TRUE(changes.empty());
}

TEST(UIImage, AFillFractionShowsThatPartOfTheImageFromItsOrigin) {
    SceneHarness h;
    UIImage* image = nullptr;
    h.LoadScene("Fill", [&](Scene& s) {
        GameObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        image = &s.CreateObject("Bar", &canvas).AddComponent<UIImage>();
        image->rect = {40, 100, 200, 20};
        image->fillMethod = FillMethod::Horizontal;
    });
    struct Case {
        float amount;
        int origin;
        Rect drawn;
    };
    // A quarter of 200 is 50 wide. Origin 0 keeps the left edge at 40, origin 1 keeps the right
    // edge, so x is 40 + 200 - 50 = 190. An amount of 1.5 is held to the full width.
    const Case cases[] = {{0.25f, 0, {40, 100, 50, 20}}, {0.25f, 1, {190, 100, 50, 20}}, {1.5f, 0, {40, 100, 200, 20}}};
    for (const Case& c : cases) {
        image->fillAmount = c.amount;
        image->fillOrigin = c.origin;
        DrawList list;
        image->Draw(list);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].rect, c.drawn) << c.amount << " from " << c.origin;
    }
    // An amount of zero adds no entry at all, rather than one with no width.
    image->fillAmount = 0;
    DrawList none;
    image->Draw(none);
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace sundral

namespace sundral {
namespace {

// In portrait the axes scale apart: 960 / 480 = 2 and 1200 / 800 = 1.5, so x is 760 and y is 1125.
// In landscape the height sets one scale: 1080 / 800 = 1.35, and x is 636 + 380 * 1.35 = 1149.
TEST(Canvas, ALandscapeScreenKeepsTheUiInACentredPortraitColumn) {
    struct Case {
        Screen screen;
        Rect expected;
    };
    // a 100 x 50 element at (380, 750) of the 480 x 800 reference
    const Case cases[] = {
        {{480, 800}, {380, 750, 100, 50}},
        {{960, 1200}, {760, 1125, 200, 75}},   // portrait: each axis to the screen
        {{1600, 800}, {940, 750, 100, 50}},    // landscape: the column is 480 wide, 560 from the left
        {{1920, 1080}, {1149, 1012.5f, 135, 67.5f}},  // scale 1.35, the column 648 wide from 636
    };
    for (const Case& c : cases) {
        test::SceneHarness h({.screen = c.screen});
        UIElement* element = nullptr;
        h.LoadScene("Column", [&](Scene& s) {
            GameObject& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            GameObject& o = s.CreateObject("Element", &canvas);
            element = &o.AddComponent<UIImage>();
            element->rect = {380, 750, 100, 50};
        });
        const Rect r = element->ScreenRect();
        EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.screen.width << " x " << c.screen.height;
        EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.screen.width << " x " << c.screen.height;
        EXPECT_FLOAT_EQ(r.width, c.expected.width) << c.screen.width << " x " << c.screen.height;
        EXPECT_FLOAT_EQ(r.height, c.expected.height) << c.screen.width << " x " << c.screen.height;
    }
}

}  // namespace
}  // namespace sundral
