// The reels of OlvarSlots: strip lengths and rest positions, the carried-over result, the stop
// order with its rebound, the stop sounds, and rebuilding when the strip length changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/audio.h"
#include "tests/slot/main/machine_world.h"

namespace sundral {
namespace {

using test::MachineWorld;
using test::ReelY;
using test::StripIds;

// Tolerance in world units for positions that should agree but for float rounding.
constexpr float kEps = 1e-4f;

TEST(Reels, RestAtTheirTargetAfterTheFirstBuildWithTheWindowAroundTheOffset) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    ASSERT_EQ(m.reelInfo.size(), 5u);
    for (int r = 0; r < 5; ++r) {
        const auto& reel = m.reelInfo[size_t(r)];
        // With the default 30 cells and a difference of 6, the strips hold 30, 36, 42, 48 and 54
        // cells.
        const int length = m.iconsPerReel + r * m.iconsPerReelDifference;
        ASSERT_EQ(int(reel.slotOrder.size()), length) << "reel " << r;
        const float h0 = reel.slotOrder[0].size.y;
        // Cell k stands k heights above the reel's own position, and the last cell but one must
        // land on 0.5, the middle row. For 30 cells the target is -28 * h0 + 0.5, and cell 28
        // brings it back to 0.5.
        EXPECT_NEAR(reel.targetPosition, float(2 - length) * h0 + 0.5f, kEps) << "reel " << r;
        EXPECT_NEAR(ReelY(m, r), reel.targetPosition, kEps) << "reel " << r << " is not at rest";
        // top, middle and bottom rows of the window
        const auto& strip = reel.slotOrder;
        EXPECT_NEAR(strip[size_t(length - 1)].sprite->transform.position().y, h0 + 0.5f, kEps);
        EXPECT_NEAR(strip[size_t(length - 2)].sprite->transform.position().y, 0.5f, kEps);
        EXPECT_NEAR(strip[size_t(length - 3)].sprite->transform.position().y, -h0 + 0.5f, kEps);
        // The board stores three faces per reel, top first, while strips are indexed from the
        // bottom. Reel 2's middle row is face 7 and cell length - 2.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(m.faceIcons[size_t(3 * r + k)], strip[size_t(length - 1 - k)].ID) << "face " << 3 * r + k;
    }
    // Further idle frames must not let a resting reel drift.
    w.h.Step(30);
    for (int r = 0; r < 5; ++r) EXPECT_NEAR(ReelY(m, r), m.reelInfo[size_t(r)].targetPosition, kEps);
}

TEST(Reels, ANewStripBeginsWithTheSymbolsThatWereShowingBottomToTop) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    for (int spin = 0; spin < 3; ++spin) {
        // A copy, because the spin writes its own result over faceIcons.
        const Board before = m.faceIcons;
        ASSERT_TRUE(w.SpinAndStop()) << "spin " << spin;
        EXPECT_EQ(m.prevFaceIcons, before);
        for (int r = 0; r < 5; ++r) {
            // Reel 1, for example, showed faces 3, 4 and 5 from top to bottom; they return as
            // cells 2, 1 and 0.
            const auto ids = StripIds(m, r);
            EXPECT_EQ(ids[0], before[size_t(3 * r + 2)]) << "reel " << r << " cell 0 is the old bottom";
            EXPECT_EQ(ids[1], before[size_t(3 * r + 1)]) << "reel " << r << " cell 1 is the old middle";
            EXPECT_EQ(ids[2], before[size_t(3 * r)]) << "reel " << r << " cell 2 is the old top";
        }
    }
}

TEST(Reels, ASpinStartsWithTheShownSymbolsWhereTheyStoodAndMovesOnWithoutAJump) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    w.MakeRich();
    ASSERT_TRUE(w.SpinAndStop());
    w.h.StepSeconds(2);  // rebounded and at rest
    // the window's three rows of every reel, top first, in world y
    auto shownRows = [&] {
        std::array<std::array<float, 3>, 5> rows{};
        for (int r = 0; r < 5; ++r) {
            const auto& strip = m.reelInfo[size_t(r)].slotOrder;
            for (int k = 0; k < 3; ++k) rows[size_t(r)][size_t(k)] = strip[strip.size() - 1 - size_t(k)].sprite->transform.position().y;
        }
        return rows;
    };
    // Measured before the spin starts, since Spin puts new strips in place and the shown symbols
    // move from the last three cells to the first three.
    const auto before = shownRows();

    m.Spin(float(m.lineCount) * m.BetPerLine());
    ASSERT_TRUE(m.spinning);
    for (int r = 0; r < 5; ++r) {
        const auto& strip = m.reelInfo[size_t(r)].slotOrder;
        // cells 0, 1, 2 carry the bottom, middle and top rows that were showing
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(strip[size_t(2 - k)].sprite->transform.position().y, before[size_t(r)][size_t(k)], kEps)
                << "reel " << r << " row " << k;
    }
    float previous = ReelY(m, 0);
    // the reels speed up from rest: their first frames move a little each
    for (int frame = 0; frame < 10; ++frame) {
        w.h.Step();
        // Reels travel downwards, so a falling y gives a positive distance.
        const float moved = previous - ReelY(m, 0);
        EXPECT_GE(moved, 0.0f);
        EXPECT_LT(moved, 0.5f * m.reelOffsetY) << "frame " << frame << ": a step, not a jump";
        previous = ReelY(m, 0);
    }
}

TEST(Reels, StripsOfTwentyToFortyCellsStopLeftToRightFiveCellHeightsApart) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    m.iconsPerReel = 20;
    m.iconsPerReelDifference = 5;
    // New lengths are taken up by a frame, not by the assignment, so one has to pass before the
    // spin.
    w.h.Step();

    m.Spin(float(m.lineCount) * m.BetPerLine());
    ASSERT_TRUE(m.spinning);
    const float h0 = m.reelInfo[0].slotOrder[0].size.y;
    std::array<int, 5> stopFrame{};
    std::array<float, 5> start{};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(m.reelInfo[size_t(r)].slotOrder.size(), size_t(20 + 5 * r));
        // Cell 1 stands one height above the reel's position, so this start puts it at
        // reelOffsetY, the middle row.
        EXPECT_NEAR(ReelY(m, r), m.reelOffsetY - h0, kEps) << "every reel starts where the carried-over cells stand";
        start[size_t(r)] = ReelY(m, r);
    }
    // Targets here are -18 * h0 + 0.5 for 20 cells and -23 * h0 + 0.5 for 25. With a common start,
    // the longer strip has five heights more to travel, which is what makes it stop later.
    for (int r = 1; r < 5; ++r)
        EXPECT_NEAR(m.reelInfo[size_t(r - 1)].targetPosition - m.reelInfo[size_t(r)].targetPosition, 5 * h0, kEps)
            << "reel " << r << " travels five cells further than reel " << r - 1;

    int frame = 0;
    std::array<bool, 5> stopped{};
    // The frame limit keeps a spin that never ends from hanging the test; the assertion after the
    // loop reports it.
    while (m.spinning && frame < 3600) {
        w.h.Step();
        ++frame;
        for (int r = 0; r < 5; ++r) {
            // A reel already noted is skipped, so stopFrame keeps the first frame in which it was
            // seen at rest and not the latest.
            if (stopped[size_t(r)] || m.reelInfo[size_t(r)].spinning) continue;
            stopped[size_t(r)] = true;
            stopFrame[size_t(r)] = frame;
            // stopped at the overshoot, then took its first rebound step in the same frame
            const float overshoot = m.reelInfo[size_t(r)].targetPosition - float(m.reboundAmount);
            // The overshoot lies reboundAmount below the target. Both bounds are strict: the reel
            // must have left the overshoot already and not yet be back at its target.
            EXPECT_GT(ReelY(m, r), overshoot) << "reel " << r;
            EXPECT_LT(ReelY(m, r), m.reelInfo[size_t(r)].targetPosition) << "reel " << r;
        }
    }
    ASSERT_FALSE(m.spinning);
    // Strictly earlier: two reels stopping in the same frame would fail.
    for (int r = 1; r < 5; ++r) EXPECT_LT(stopFrame[size_t(r - 1)], stopFrame[size_t(r)]) << "reels stop left to right";
    w.h.StepSeconds(2);
    // The rebound gets ten times the tolerance used for positions set directly.
    for (int r = 0; r < 5; ++r) EXPECT_NEAR(ReelY(m, r), m.reelInfo[size_t(r)].targetPosition, 1e-3f) << "rebounded";
}

TEST(Reels, EachReelPlaysItsStopSoundAndTheSpinEndsOnce) {
    MachineWorld w;
    auto& audio = w.h.engine().Module<HeadlessAudio>();
    // Only the difference counts, so sounds played before this spin do not matter.
    const auto before = std::count(audio.played().begin(), audio.played().end(), "reel_stop");
    ASSERT_TRUE(w.SpinAndStop());
    EXPECT_EQ(std::count(audio.played().begin(), audio.played().end(), "reel_stop") - before, 5);
    // The speed being back at zero serves as the sign that the end-of-spin code was reached.
    EXPECT_EQ(w.slots().curSpinSpeed, 0) << "the end of the spin ran";
}

TEST(Reels, ChangingIconsPerReelRebuildsTheReelsOnTheNextFrame) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    // The Ref can still be asked whether its object is alive after the rebuild, where a plain
    // pointer would dangle.
    Ref<GameObject> oldCell = m.reelInfo[0].slotOrder[5].sprite;
    m.iconsPerReel = 12;
    EXPECT_EQ(m.reelInfo[0].slotOrder.size(), 30u) << "nothing changes before the frame";
    w.h.Step();
    EXPECT_EQ(m.prevIconCount, 12);
    // Only the base length changed; the difference of 6 stays, giving 12, 18, 24, 30 and 36 cells.
    for (int r = 0; r < 5; ++r) EXPECT_EQ(m.reelInfo[size_t(r)].slotOrder.size(), size_t(12 + 6 * r));
    EXPECT_FALSE(oldCell.IsValid()) << "the old cells are destroyed";
}

TEST(Reels, AStripLengthChangedDuringASpinWaitsForTheSpinToEnd) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    m.Spin(float(m.lineCount) * m.BetPerLine());
    ASSERT_TRUE(m.spinning);
    // Copied after Spin, when the result is already settled although the reels are still
    // travelling. A rebuild now would draw other symbols than the ones being paid.
    const Board shown = m.faceIcons;
    m.iconsPerReel = 12;
    w.h.Step(5);
    EXPECT_EQ(m.reelInfo[0].slotOrder.size(), 30u);
    EXPECT_EQ(m.faceIcons, shown) << "the settled result is not redrawn mid-spin";
    ASSERT_TRUE(w.FinishSpin());
    // The waiting change is picked up by a frame after the spin has ended, so finishing the spin
    // alone is not enough.
    w.h.Step();
    EXPECT_EQ(m.reelInfo[0].slotOrder.size(), 12u);
}

TEST(Reels, TheLastSymbolOfTheTableNeverReachesAReel) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    w.MakeRich();
    // Symbol ids are compared with the table's last index: a table of n symbols must never show id
    // n - 1.
    const int last = int(m.iconInfo.size()) - 1;
    // Strips are drawn at random, so one spin proves little. At the default lengths each pass
    // checks 210 cells, 8400 over the 40 passes, including those that never enter the window.
    for (int spin = 0; spin < 40; ++spin) {
        ASSERT_TRUE(w.SpinAndStop());
        for (int r = 0; r < 5; ++r)
            for (int id : StripIds(m, r)) ASSERT_NE(id, last) << "spin " << spin << ", reel " << r;
    }
}

}  // namespace
}  // namespace sundral
