// The text outline: eight copies of the label around it on the screen, doubled on large
// screens, following the label's text and settings.
#include <gtest/gtest.h>

#include <cmath>

#include "bonus/cards/card_kit.h"
#include "bonus/cards/text_outline.h"
#include "core/camera.h"
#include "core/engine.h"
#include "core/text_mesh.h"
#include "tests/support/scene_harness.h"

namespace sundral::test {
namespace {

using cards::TextOutline;

struct OutlineWorld {
    SceneHarness h;
    Ref<TextMesh> label;
    Ref<TextOutline> outline;

    // Builds one label with an outline and runs a frame, so the copies exist and are placed when a
    // test starts.
    OutlineWorld(Screen screen, bool resolutionDependant) : h({.screen = screen}) {
        h.LoadScene("Outline", [&](Scene& s) {
            cards::AddMainCamera(s, {0, 0, -8.87f});
            GameObject& o = s.CreateObject("Stake");
            // Off the view's centre and out of the z = 0 plane, so an offset that ignored the
            // projection or the label's depth would show.
            o.transform.localPosition = {0.7f, -1.2f, -0.3f};
            auto& text = o.AddComponent<TextMesh>();
            text.text = "200";
            // The alpha of 0.5 is there to be squared: at 1 the copies' alpha would look the same
            // with or without the squaring.
            text.color = {1, 0.8f, 0.2f, 0.5f};
            text.fontSize = 48;
            text.characterSize = 0.05f;
            text.anchor = TextAnchor::MiddleCenter;
            text.sortingOrder = 7;
            label = text;
            auto& t = o.AddComponent<TextOutline>();
            t.pixelSize = 2;
            t.outlineColor = {0.1f, 0, 0, 1};
            t.resolutionDependant = resolutionDependant;
            outline = t;
        });
        h.Step();
    }
};

// Distances are measured in screen pixels after projection. The rows put 600 x 1024 on the
// undoubled side and 640 x 1100 on the doubled one, and the last row shows that a large screen
// alone does not double without the flag.
TEST(TextOutline, EightCopiesSitAtTheEightOffsetsOnTheScreen) {
    const struct {
        Screen screen;
        bool dependant;
        float pixels;
    } cases[] = {
        {{480, 800}, true, 2},     {{600, 1024}, true, 2},  {{640, 1100}, true, 4},
        {{1280, 720}, true, 4},    {{1280, 720}, false, 2},
    };
    for (const auto& c : cases) {
        OutlineWorld w(c.screen, c.dependant);
        GameObject& parent = w.label->gameObject();
        Camera* camera = Camera::Main(w.h.engine());
        const Vec3 centre = camera->WorldToScreenPoint(parent.transform.position());
        int i = 0;
        for (const auto& child : parent.children()) {
            ASSERT_EQ(child->name, "outline");
            const Vec3 at = camera->WorldToScreenPoint(child->transform.position());
            // Diagonal offsets are not normalised. With 4 pixels, copy 1 sits at (4, 4), about 5.7
            // pixels away, while copy 0 is 4 away.
            const Vec3 want = TextOutline::Offset(i) * c.pixels;
            EXPECT_NEAR(at.x - centre.x, want.x, 1e-3f) << c.screen.width << "x" << c.screen.height << " copy " << i;
            EXPECT_NEAR(at.y - centre.y, want.y, 1e-3f) << c.screen.width << "x" << c.screen.height << " copy " << i;
            EXPECT_NEAR(at.z, centre.z, 1e-4f) << "at the label's own depth";
            ++i;
        }
        // Catches a label with no copies, for which the loop would check nothing.
        EXPECT_EQ(i, 8);
    }
    // Clockwise from straight above. The loop above takes its expected values from Offset itself,
    // so this table is what pins them.
    const Vec3 order[8] = {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {1, -1, 0}, {0, -1, 0}, {-1, -1, 0}, {-1, 0, 0}, {-1, 1, 0}};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(TextOutline::Offset(i), order[i]) << i;
    EXPECT_EQ(TextOutline::Offset(9), order[1]) << "by i mod 8";
}

TEST(TextOutline, CopiesFollowTheLabelInTheOutlineColourBehindIt) {
    OutlineWorld w({480, 800}, false);
    // Changed after the copies were made, so one more frame must carry the new values over to
    // them.
    w.label->text = "800";
    w.label->fontSize = 60;
    w.label->alignment = TextAlignment::Right;
    w.h.Step();
    for (const auto& child : w.label->gameObject().children()) {
        auto* copy = child->GetComponent<TextMesh>();
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->text, "800");
        EXPECT_EQ(copy->fontSize, 60);
        EXPECT_EQ(copy->alignment, TextAlignment::Right);
        EXPECT_EQ(copy->anchor, TextAnchor::MiddleCenter);
        // Red, green and blue come from the outline colour. The label's alpha gives 0.5 x 0.5 =
        // 0.25, so an outline fades faster than its text.
        EXPECT_EQ(copy->color, Color(0.1f, 0, 0, 0.25f)) << "the outline's alpha is the square of the text's";
        EXPECT_EQ(copy->sortingLayerID(), w.label->sortingLayerID());
        EXPECT_LT(copy->sortingOrder, w.label->sortingOrder) << "drawn behind the label";
        EXPECT_FALSE(copy->castShadows);
        // As children the copies already inherit the label's scale, and a scale of their own would
        // apply on top of it.
        EXPECT_EQ(child->transform.localScale, Vec3(1, 1, 1));
    }
}

}  // namespace
}  // namespace sundral::test
