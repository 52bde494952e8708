// The scene "EffectsGallery": it runs clean, the walker driven by the arrow keys takes the gems
// in its way and not the one under the rock, Tab hands the sliders to the other light, and the
// exhibits that come back (bursts, destructors) never pile up.
#include <gtest/gtest.h>

#include "core/particles.h"
#include "effects/effects_gallery.h"
#include "effects/light_control.h"
#include "tests/support/scene_harness.h"

namespace sundral {
namespace {

using test::SceneHarness;

TEST(EffectsGallery, TheWalkerTakesTheGemsInItsWayAndTheExhibitsThatComeBackNeverPileUp) {
    SceneHarness h;
    h.LoadScene("EffectsGallery", BuildEffectsGallery);
    h.Step();
    ASSERT_NE(h.Find("Pickup Gem 0"), nullptr);
    InputEvent down{InputEvent::Kind::KeyDown};
    down.key = Key::Right;
    h.engine().input.Push(down);
    h.StepSeconds(1.4);
    InputEvent up{InputEvent::Kind::KeyUp};
    up.key = Key::Right;
    h.engine().input.Push(up);
    h.Step();
    EXPECT_EQ(h.Find("Pickup Gem 0"), nullptr);
    EXPECT_EQ(h.Find("Pickup Gem 1"), nullptr);
    EXPECT_NE(h.Find("Gem Under Rock"), nullptr) << "the rock is no character";

    EXPECT_TRUE(h.Find("Spot Light")->GetComponent<LightControl>()->IsEnabled());
    h.PressKey(Key::Tab);
    EXPECT_FALSE(h.Find("Spot Light")->GetComponent<LightControl>()->IsEnabled());
    EXPECT_TRUE(h.Find("Point Light")->GetComponent<LightControl>()->IsEnabled());

    h.StepSeconds(12);
    EXPECT_LE(h.engine().FindObjectsOfType<ParticleSystem>().size(), 1u) << "each burst removed itself";
    size_t gems = 0;
    for (const auto& root : h.engine().scene().roots())
        if (root->name.rfind("Plaque Gem", 0) == 0 || root->name.rfind("Destructor", 0) == 0) ++gems;
    EXPECT_LE(gems, 8u) << "timed destructors and the gems they leave go in time";
    EXPECT_EQ(h.log().ErrorCount(), 0u);
    EXPECT_FALSE(h.log().Contains("EFFECTS:"));
}

}  // namespace
}  // namespace sundral
