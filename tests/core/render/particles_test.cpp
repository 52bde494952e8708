// Particle emitters: bursts, emission switched off, the alive test; and rich-text colour tags.
#include <gtest/gtest.h>

#include "core/particles.h"
#include "effects/particle_presets.h"
#include "core/rich_text.h"
#include "tests/support/scene_harness.h"

namespace sundral {
namespace {

using test::SceneHarness;

TEST(ParticleSystem, ABurstEmitsItsCountOnceAndIsAliveUntilTheLastParticleDies) {
    SceneHarness h;
    ParticleSystem* ps = nullptr;
    h.LoadScene("P", [&](Scene& s) {
        ps = &s.CreateObject("Burst").AddComponent<ParticleSystem>();
        // The 40 expected below is the burst size of this preset, so the two must be changed
        // together.
        ps->settings = presets::Burst();
    });
    h.Step();
    EXPECT_EQ(ps->particleCount(), 40u);
    h.Step(10);
    EXPECT_EQ(ps->particleCount(), 40u) << "one burst only";
    EXPECT_TRUE(ps->IsAlive());
    // About 1.2 s have passed by now, enough for the emitter to finish and its last particle to
    // die. Being alive needs either of the two to go on.
    h.StepSeconds(1.0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
    // Playing a finished system starts its time again, so the burst comes round a second time.
    ps->Play();
    h.Step();
    EXPECT_EQ(ps->particleCount(), 40u) << "played again, it bursts again";
}

TEST(ParticleSystem, EmissionOffStopsNewParticlesButKeepsTheSystemPlaying) {
    SceneHarness h;
    ParticleSystem* ps = nullptr;
    h.LoadScene("P", [&](Scene& s) {
        ps = &s.CreateObject("Shower").AddComponent<ParticleSystem>();
        ps->settings = presets::CoinShower();
    });
    h.StepSeconds(0.5);
    EXPECT_GT(ps->particleCount(), 5u);
    // The setting is changed on a running emitter. Particles already in flight live out their
    // time, and 3 s is long enough for the last to go.
    ps->settings.emissionEnabled = false;
    h.StepSeconds(3);
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
}

TEST(RichText, ColourTagsSplitTextIntoColouredRunsAndUnknownTagsStayAsText) {
    Color white = Color::White();
    // A line break starts a new list of runs, and a change of style starts a new run. "<wave>" is
    // therefore separate from the bold "x".
    RichLines lines = ParseRichText("1st <color=lime>Blaze</color>\n<b>x</b><wave>", white);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].size(), 2u);
    EXPECT_EQ(lines[0][0].text, "1st ");
    EXPECT_EQ(lines[0][1].text, "Blaze");
    EXPECT_EQ(lines[0][1].color, (Color{0, 1, 0, 1}));
    ASSERT_EQ(lines[1].size(), 2u);
    EXPECT_TRUE(lines[1][0].bold);
    EXPECT_EQ(lines[1][1].text, "<wave>");
    // With the last argument false no tag is read, and the whole text comes back as one run.
    EXPECT_EQ(ParseRichText("<color=lime>a</color>", white, false)[0][0].text, "<color=lime>a</color>");
}

TEST(RichText, ColourValuesAreNamesOrHexWithOptionalAlpha) {
    EXPECT_EQ(ParseColorName("yellow"), (Color{1, 1, 0, 1}));
    // The last two hex digits are the alpha: 80 is 128 out of 255, about half.
    EXPECT_EQ(ParseColorName("#FF000080")->a, 128.0f / 255.0f);
    EXPECT_EQ(ParseColorName("\"#00ff00\""), (Color{0, 1, 0, 1}));
    // Five digits fit neither form of a hex colour, so the result is empty and not a guess.
    EXPECT_FALSE(ParseColorName("#12345"));
    EXPECT_FALSE(ParseColorName("chartreuse-ish"));
}

}  // namespace
}  // namespace sundral
