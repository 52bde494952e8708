// The light effects: the strobe's phases at any frame rate, the colour ramp, and the tuning
// sliders (two for a point light, three for a spot light, none without a light).
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "core/gui.h"
#include "core/light.h"
#include "effects/light_control.h"
#include "effects/strobe_light.h"
#include "tests/support/scene_harness.h"

namespace sundral {
namespace {

using test::SceneHarness;

// Whole values of c are the corners where two ramps meet and the halves show which channel moves
// between them. From 0 to 5 the path runs red, yellow, green, cyan, blue, magenta: at 1.5 green
// stays full while red has fallen to 0.5. Alpha is 1 in every case.
TEST(ColorPick, EachBoundBelongsToTheLowerRange) {
    const struct {
        float c;
        Color rgb;
    } cases[] = {
        {0, {1, 0, 0, 1}},      {0.5f, {1, 0.5f, 0, 1}}, {1, {1, 1, 0, 1}},       {1.5f, {0.5f, 1, 0, 1}},
        {2, {0, 1, 0, 1}},      {2.5f, {0, 1, 0.5f, 1}}, {3, {0, 1, 1, 1}},       {3.5f, {0, 0.5f, 1, 1}},
        {4, {0, 0, 1, 1}},      {4.5f, {0.5f, 0, 1, 1}}, {5, {1, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.c);
        const Color got = LightControl::ColorPick(c.c);
        EXPECT_FLOAT_EQ(got.r, c.rgb.r);
        EXPECT_FLOAT_EQ(got.g, c.rgb.g);
        EXPECT_FLOAT_EQ(got.b, c.rgb.b);
        EXPECT_FLOAT_EQ(got.a, 1);
    }
}

// The engine time and whether the strobe's light is on, frame by frame, at `fps` (the engine
// clamps a frame to 0.1 s, so slow rates run on the clamped time).
std::vector<std::pair<double, bool>> StrobePhases(float fps, float period, int frames) {
    // At 7 fps the frame would be about 0.143 s, over the engine's limit, so its clock gains 0.1 s
    // a frame.
    SceneHarness h({.frameTime = 1.0f / fps});
    Light* light = nullptr;
    h.LoadScene("Strobe", [&](Scene& s) {
        GameObject& o = s.CreateObject("Lamp");
        light = &o.AddComponent<Light>();
        o.AddComponent<StrobeLight>().time = period;
    });
    std::vector<std::pair<double, bool>> on;
    for (int i = 0; i < frames; ++i) {
        h.Step();
        // Sampled after the step, so each pair holds a frame's own time and the light's state once
        // that frame has run.
        on.emplace_back(h.engine().time.time, light->IsEnabled());
    }
    return on;
}

TEST(StrobeLight, StartsOffAndEachPhaseEndsOnTheFirstFrameAtOrAfterItsWait) {
    for (const auto& [fps, period] : {std::pair{60.0f, 0.5f}, std::pair{7.0f, 0.5f}, std::pair{7.0f, 0.25f}}) {
        SCOPED_TRACE(std::to_string(fps) + " fps, " + std::to_string(period) + " s");
        // Enough frames for three changes even on the clamped clock: 7 fps and 0.5 s give 18
        // frames, or 1.7 s after the first, with changes at 0.5, 1.0 and 1.5 s.
        const auto on = StrobePhases(fps, period, int(4 * period * fps) + 4);
        ASSERT_FALSE(on[0].second) << "an off phase first";
        // each phase starts on the first frame whose time reaches the end of the previous one
        double phaseStart = on[0].first;
        bool expected = false;
        int changes = 0;
        for (const auto& [t, lit] : on) {
            // The small slack absorbs rounding in the summed frame times, which could otherwise
            // put a change one frame late.
            if (t + 1e-4 >= phaseStart + period) {
                expected = !expected;
                // The next phase counts from the frame that made the change, not from the ideal
                // end. With 0.1 s frames and a period of 0.25 s the changes fall 0.3, 0.6 and 0.9
                // s after the first frame.
                phaseStart = t;
                ++changes;
            }
            EXPECT_EQ(lit, expected) << "at " << t << " s";
        }
        // Changes are counted from the clock, not from the lamp, so this proves the run was long
        // enough to compare several phases.
        EXPECT_GE(changes, 3);
    }
}

TEST(StrobeLight, AtSixtyFramesASecondItIsOffForHalfASecondThenOnForHalfASecond) {
    const auto on = StrobePhases(60, 0.5f, 61);
    // Frames count from 1 and the vector from 0. Frame 31 comes 30 frames, or 0.5 s, after the
    // first and lights the lamp; frame 61 puts it out again.
    for (int frame = 1; frame <= 61; ++frame)
        EXPECT_EQ(on[size_t(frame - 1)].second, frame > 30 && frame <= 60) << "frame " << frame;
}

// A scene with one lamp, with or without a light, already stepped once so that the control has
// written its starting values and drawn its sliders. The two pointers belong to objects of the
// scene and are good while h lives.
struct LightWorld {
    explicit LightWorld(std::optional<LightType> type) {
        h.LoadScene("Lights", [&](Scene& s) {
            GameObject& o = s.CreateObject("Lamp");
            if (type) {
                light = &o.AddComponent<Light>();
                light->type = *type;
                // Differs from the 30 that the control writes to a spot light, so a write to
                // another type of light would show.
                light->spotAngle = 44;
            }
            control = &o.AddComponent<LightControl>();
        });
        h.Step();
    }
    int SlidersDrawn() {
        const DrawList* list = h.engine().Module<Gui>().FrameDrawList();
        if (!list) return 0;
        // A command 100 wide is taken for a slider's track. Keying on the whole-pixel corner
        // counts several commands at one corner once.
        std::set<std::pair<int, int>> tracks;
        for (const DrawCommand& c : *list)
            if (c.rect.width == 100) tracks.insert({int(c.rect.x), int(c.rect.y)});
        return int(tracks.size());
    }
    SceneHarness h;
    Light* light = nullptr;
    LightControl* control = nullptr;
};

TEST(LightControl, APointLightGetsTwoSlidersAndKeepsItsConeASpotLightThreeAndNoLightNone) {
    LightWorld point(LightType::Point);
    EXPECT_EQ(point.SlidersDrawn(), 2);
    EXPECT_FLOAT_EQ(point.light->spotAngle, 44) << "a point light's cone angle is never written";
    EXPECT_FLOAT_EQ(point.light->intensity, 0.5f);
    EXPECT_FLOAT_EQ(point.light->color.g, 0.5f) << "ColorPick(0.5)";

    LightWorld directional(LightType::Directional);
    EXPECT_EQ(directional.SlidersDrawn(), 2);

    LightWorld spot(LightType::Spot);
    EXPECT_EQ(spot.SlidersDrawn(), 3);
    EXPECT_FLOAT_EQ(spot.light->spotAngle, 30);

    LightWorld none(std::nullopt);
    EXPECT_EQ(none.SlidersDrawn(), 0);
}

TEST(LightControl, ASliderMovedInScreenPixelsChangesTheLightOnTheNextFrame) {
    LightWorld w(LightType::Spot);
    // the colour slider's right end, in raw pixels whatever the screen size
    const Rect r = LightControl::kColorSlider;
    // The slider's rectangle is measured from the top of the screen and the pointer from the
    // bottom, so y is flipped. One pixel in from the edge keeps the press inside the track.
    const Vec2 right{r.x + r.width - 1, float(w.h.engine().screen.height) - (r.y + r.height / 2)};
    w.h.PressAt(right);
    w.h.Step();
    w.h.ReleaseAt(right);
    w.h.Step();
    EXPECT_GT(w.control->light_color, 4.8f);
    // The slider changes light_color in one frame and the light takes it in the next. Between 4
    // and 5 red climbs while blue stays full, so a value above 4.8 gives red above 0.8.
    w.h.Step();
    EXPECT_GT(w.light->color.b, 0.99f) << "a colour near 5 is magenta";
    EXPECT_GT(w.light->color.r, 0.8f);

    const Rect a = LightControl::kSpotAngleSlider;
    const Vec2 left{a.x + 1, float(w.h.engine().screen.height) - (a.y + a.height / 2)};
    w.h.PressAt(left);
    w.h.Step();
    w.h.ReleaseAt(left);
    // One frame handles the release and one more carries the value to the light.
    w.h.Step(2);
    // A press one pixel from the left end gives exactly 20, the low end of the cone's range.
    EXPECT_FLOAT_EQ(w.light->spotAngle, 20);
}

}  // namespace
}  // namespace sundral
