// The showcase scene runs headless: its immediate-mode and UI spin buttons react, the click sound
// plays, and a drawn frame is not blank.
#include <gtest/gtest.h>

#include "core/audio.h"
#include "core/particles.h"
#include "core/ui.h"
#include "platform/sdl/sdl_surface_backend.h"
#include "app/scene_registry.h"
#include "examples/showcase.h"
#include "tests/support/scene_harness.h"

namespace sundral {
namespace {

using test::SceneHarness;

TEST(Showcase, ItsSpinButtonsReactWithACountABurstAndASound) {
    SceneHarness h;
    RegisterScenes(h.engine().scenes);
    ASSERT_TRUE(h.LoadScene("Showcase"));
    h.Step(2);
    Showcase* show = h.FindBehaviour<Showcase>("Showcase");
    ASSERT_NE(show, nullptr);
    // the picture button of the immediate-mode panel
    h.ClickGui({400, 700});
    EXPECT_EQ(show->spins, 1);
    EXPECT_TRUE(show->burst->isPlaying());
    EXPECT_TRUE(show->clickSound->isPlaying() || !show->clickSound->clip) << "the click sound plays when it exists";
    // the retained-UI button
    h.ClickGui({400, 560});
    EXPECT_EQ(show->spins, 2);
    h.ClickGui({240, 300});
    EXPECT_EQ(show->spins, 2) << "a press on the world is no spin";
}

TEST(Showcase, AHeadlessFrameOfItIsDrawn) {
    SceneHarness h;
    RegisterScenes(h.engine().scenes);
    auto backend = SdlSurfaceBackend::Create(h.engine(), 480, 800);
    ASSERT_TRUE(backend);
    h.engine().SetBackend(backend);
    ASSERT_TRUE(h.LoadScene("Showcase"));
    h.Step(10);
    h.engine().Step(1.0f / 60.0f, true);
    // the title's gold word sits at the centre-left of the top
    Color c = backend->PixelAt(240, 400);
    EXPECT_GT(c.r + c.g + c.b, 0.05f) << "the middle of the screen is not black";
}

}  // namespace
}  // namespace sundral
