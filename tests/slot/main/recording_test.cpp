// Recordings of the machine as the player sees it: frames stepped headless and drawn by the
// software renderer, their pixels compared. The free-spin picture must show and go again, the
// pick bonus must cross-fade rather than cut, and a spin must start without a jump.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/sdl/sdl_surface_backend.h"
#include "tests/slot/main/machine_world.h"

namespace sundral {
namespace {

using test::MachineWorld;

constexpr float kFrame = 1.0f / 60.0f;

// A rectangle of the 480 × 800 frame (pixels, origin top-left).
struct Area {
    int x, y, width, height;
};
// the sky above the displays and the sea below the controls, outside the reel window
constexpr Area kSky{0, 150, 480, 90};
constexpr Area kSea{0, 700, 480, 80};
// the reel window's three rows
constexpr Area kReels{60, 285, 360, 160};

using Frame = std::vector<Color>;

class Recording {
public:
    Recording() {
        backend_ = SdlSurfaceBackend::Create(w.h.engine(), 480, 800);
        if (backend_) w.h.engine().SetBackend(backend_);
    }
    ~Recording() { w.h.engine().SetBackend(nullptr); }
    bool ok() const { return backend_ != nullptr; }
    SdlSurfaceBackend* backend() { return backend_.get(); }

    // Steps one frame, drawing it, and keeps the pixels of `area`.
    Frame Shoot(Area area) {
        w.h.engine().Step(kFrame, true);
        Frame out;
        for (int y = area.y; y < area.y + area.height; y += 2)
            for (int x = area.x; x < area.x + area.width; x += 2) out.push_back(backend_->PixelAt(x, y));
        return out;
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) w.h.engine().Step(kFrame, false);
    }

    MachineWorld w;

private:
    std::shared_ptr<SdlSurfaceBackend> backend_;
};

// Grey levels of `area`, a row a pixel, every second column.
std::vector<std::vector<float>> Rows(SdlSurfaceBackend& backend, Area area) {
    std::vector<std::vector<float>> rows;
    for (int y = area.y; y < area.y + area.height; ++y) {
        auto& row = rows.emplace_back();
        for (int x = area.x; x < area.x + area.width; x += 2) {
            const Color c = backend.PixelAt(x, y);
            row.push_back((c.r + c.g + c.b) / 3);
        }
    }
    return rows;
}

// How far down (pixels) the content of `before` has moved in `after`: the shift that matches best.
int DownwardShift(const std::vector<std::vector<float>>& before, const std::vector<std::vector<float>>& after) {
    int best = 0;
    double bestError = 1e30;
    for (int k = 0; k < int(before.size()) / 2; ++k) {
        double error = 0;
        int n = 0;
        for (size_t y = 0; y + size_t(k) < before.size(); ++y)
            for (size_t x = 0; x < before[y].size(); ++x, ++n) error += std::fabs(before[y][x] - after[y + size_t(k)][x]);
        if (n > 0 && error / n < bestError) {
            bestError = error / n;
            best = k;
        }
    }
    return best;
}

// The mean difference of two frames of the same area, 0 to 1 per channel.
double Change(const Frame& a, const Frame& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        sum += std::fabs(a[i].r - b[i].r) + std::fabs(a[i].g - b[i].g) + std::fabs(a[i].b - b[i].b);
    return a.empty() ? 0 : sum / double(3 * a.size());
}

TEST(Recording, TheFreeSpinPictureShowsOutsideTheReelWindowAndGoesAgain) {
    Recording rec;
    ASSERT_TRUE(rec.ok());
    OlvarSlots& m = rec.w.slots();
    const Frame sky = rec.Shoot(kSky), sea = rec.Shoot(kSea);
    m.SetFreeSpinBack();
    const Frame nightSky = rec.Shoot(kSky), nightSea = rec.Shoot(kSea);
    EXPECT_GT(Change(sky, nightSky), 0.02) << "the sky changes to the free-spin picture";
    EXPECT_GT(Change(sea, nightSea), 0.02) << "the sea changes to the free-spin picture";
    m.ReSetFreeSpinBack();
    EXPECT_LT(Change(sky, rec.Shoot(kSky)), 0.002) << "and back";
    EXPECT_LT(Change(sea, rec.Shoot(kSea)), 0.002);
}

TEST(Recording, ThePickBonusCrossFadesFromTheReelsToTheChests) {
    Recording rec;
    ASSERT_TRUE(rec.ok());
    OlvarSlots& m = rec.w.slots();
    constexpr Area kWhole{0, 0, 480, 800};
    m.picks = 3;
    m.StartSequence(m.BonusFade());
    rec.Run(3.1);  // the announcement
    const Frame start = rec.Shoot(kWhole);
    rec.Run(0.45);
    const Frame middle = rec.Shoot(kWhole);
    rec.Run(0.6);
    const Frame end = rec.Shoot(kWhole);
    const double whole = Change(start, end);
    EXPECT_GT(whole, 0.05) << "the chests replace the reels";
    EXPECT_GT(Change(start, middle), 0.25 * whole) << "half way the view has changed part of the way";
    EXPECT_GT(Change(middle, end), 0.25 * whole) << "and it goes on changing: a fade, not a cut";
}

TEST(Recording, ASpinStartsWithoutAJumpOfTheReels) {
    Recording rec;
    ASSERT_TRUE(rec.ok());
    OlvarSlots& m = rec.w.slots();
    rec.w.MakeRich();
    // the burst of diamonds over the reels at a spin's start would hide what the reels do
    m.sendDiamonds = {};
    rec.Shoot(kReels);
    const auto still = Rows(*rec.backend(), kReels);
    m.Spin(float(m.lineCount) * m.BetPerLine());
    ASSERT_TRUE(m.spinning);
    // the reels speed up from rest: the first frame moves them a pixel or two (a jump of half a
    // cell would be 40)
    rec.Shoot(kReels);
    EXPECT_LE(DownwardShift(still, Rows(*rec.backend(), kReels)), 4) << "the first frame of the spin";
    rec.Shoot(kReels);
    rec.Shoot(kReels);
    EXPECT_GT(DownwardShift(still, Rows(*rec.backend(), kReels)), 4) << "three frames on, the strips have moved on";
}

}  // namespace
}  // namespace sundral
