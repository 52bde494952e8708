// Reduced motion on the wheel's light show: three seconds rendered headless by the software
// renderer; with reduced motion no region of the picture changes brightness more than three
// times in any second (without it the chasers do), and the show itself — which chunk and dot
// the wheel lights when — runs exactly as without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "core/reduced_motion.h"
#include "platform/sdl/sdl_surface_backend.h"
#include "tests/bonus/wheel/wheel_world.h"

namespace sundral {
namespace {

constexpr int kWidth = 480, kHeight = 800;
// square regions of the picture
constexpr int kRegion = 16;
constexpr int kColumns = kWidth / kRegion, kRows = kHeight / kRegion;
// a region whose mean brightness moves this much from one frame to the next has changed
constexpr float kChange = 0.04f;
constexpr int kFrames = 180;

struct Show {
    // per frame, each region's mean brightness
    std::vector<std::array<float, kColumns * kRows>> frames;
    // per frame, what the wheel itself lit: the chunks showing the lit sprite and the lit dots
    std::vector<std::vector<int>> lit;
};

Show Record(bool reduced) {
    test::WheelWorld w;
    Engine& engine = w.h.engine();
    engine.runState.Get<MotionSettings>().reduced = reduced;
    InstallFlashGuard(engine);
    auto backend = SdlSurfaceBackend::Create(engine, kWidth, kHeight);
    EXPECT_NE(backend, nullptr);
    Show show;
    if (!backend) return show;
    engine.SetBackend(backend);
    SpinWheel& wheel = w.wheel();
    for (int f = 0; f < kFrames; ++f) {
        engine.Step(1.0f / 60, true);
        std::array<float, kColumns * kRows> regions{};
        for (int y = 0; y < kHeight; y += 2)
            for (int x = 0; x < kWidth; x += 2) {
                const Color c = backend->PixelAt(x, y);
                regions[size_t((y / kRegion) * kColumns + x / kRegion)] += 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
            }
        for (float& r : regions) r /= float((kRegion / 2) * (kRegion / 2));
        show.frames.push_back(regions);
        std::vector<int> lit = test::LitChunks(wheel);
        for (size_t c = 0; c < wheel.chunkSlices.size(); ++c)
            for (size_t d = 0; d < wheel.chunkSlices[c]->pointCollider.size(); ++d)
                if (auto* dot = wheel.chunkSlices[c]->pointCollider[d]->pointSprite.Get(); dot && dot->sprite == wheel.pointSp[1])
                    lit.push_back(int(100 + c * 10 + d));
        show.lit.push_back(lit);
    }
    engine.SetBackend(nullptr);
    return show;
}

// The most changes any region makes within one second (60 frames).
int MostChangesPerSecond(const Show& show) {
    int most = 0;
    for (size_t r = 0; r < size_t(kColumns * kRows); ++r) {
        std::vector<int> changes;
        for (size_t f = 1; f < show.frames.size(); ++f)
            if (std::abs(show.frames[f][r] - show.frames[f - 1][r]) > kChange) changes.push_back(int(f));
        for (size_t i = 0; i < changes.size(); ++i) {
            int within = 0;
            for (size_t j = i; j < changes.size() && changes[j] - changes[i] < 60; ++j) ++within;
            most = std::max(most, within);
        }
    }
    return most;
}

TEST(ReducedMotion, TheWheelsLightShowFlashesAtMostThreeTimesASecondAndRunsAsItDoesWithout) {
    const Show plain = Record(false);
    const Show calm = Record(true);
    ASSERT_EQ(plain.frames.size(), size_t(kFrames));
    ASSERT_EQ(calm.frames.size(), size_t(kFrames));
    EXPECT_GT(MostChangesPerSecond(plain), 3) << "the chasers flash faster than three times a second";
    EXPECT_LE(MostChangesPerSecond(calm), 3);
    EXPECT_EQ(calm.lit, plain.lit) << "the show's own state runs the same, frame by frame";
}

}  // namespace
}  // namespace sundral
