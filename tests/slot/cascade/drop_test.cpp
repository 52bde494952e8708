// The drop: a fresh board appears above the landing line and comes to rest below it, in its
// cells' order, with one landing sound per symbol; a spin opens the doors a tenth of a second
// apart, settles its result a second after it starts and drops the new board in 0.75 s.
#include <gtest/gtest.h>

#include "core/physics2d.h"
#include "core/sprite.h"
#include "tests/slot/cascade/cascade_world.h"

namespace sundral {
namespace {

using test::CascadeWorld;

TEST(CascadeDrop, EverySymbolAppearsAboveTheLandingLineAndRestsBelowItInItsCellsOrder) {
    CascadeWorld w;
    DropSlots& m = w.slots();
    // Each symbol is seen in the frame it is made, before the world has moved it.
    for (int c = 0; c < kReelCount; ++c)
        for (int s = 0; s < kRowCount; ++s) {
            if (!m.reelInfo[size_t(c)].slotOrder[size_t(s)].sprite) {
                ASSERT_TRUE(w.h.StepUntil([&] { return bool(m.reelInfo[size_t(c)].slotOrder[size_t(s)].sprite); }, 120));
            }
            if (c + s > 0) {
                EXPECT_GT(w.Y(c, s), 5) << "column " << c << " cell " << s << " appears above the landing line";
            }
        }
    ASSERT_TRUE(w.FirstBoardDown());
    w.h.StepSeconds(1);
    for (int c = 0; c < kReelCount; ++c) {
        for (int s = 0; s < kRowCount; ++s) {
            const GameObject& o = *m.reelInfo[size_t(c)].slotOrder[size_t(s)].sprite;
            EXPECT_LT(w.Y(c, s), 5) << "column " << c << " cell " << s << " rests below the landing line";
            EXPECT_NEAR(w.Y(c, s), -4.6f + 0.95f * float(s), 0.05f) << "stacked in its cells' order, " << c << s;
            EXPECT_NEAR(o.transform.position().x, float(c) * 1.05f * 0.95f - 2.5f * 0.95f - 0.65f, 1e-3f);
            EXPECT_EQ(o.name, m.iconInfo[size_t(m.reelInfo[size_t(c)].slotOrder[size_t(s)].ID)].Name);
        }
    }
    EXPECT_EQ(w.Played("cascade_land"), 15) << "one landing sound per symbol";
    EXPECT_EQ(m.evaluations, 0) << "the first board has no result to evaluate";
    EXPECT_FALSE(m.dropping);
}

TEST(CascadeDrop, ASpinOpensTheDoorsInTurnSettlesItsResultAndDropsTheBoardInThreeQuartersOfASecond) {
    CascadeWorld w;
    ASSERT_TRUE(w.FirstBoardDown());
    DropSlots& m = w.slots();
    w.MakeRich();
    const double start = w.h.engine().time.time;
    w.Spin();
    ASSERT_TRUE(m.dropping);
    auto doorOpen = [&](int t) { return m.trapDoors[size_t(t)]->gameObject().IsActiveSelf() == false; };
    EXPECT_TRUE(doorOpen(0));
    EXPECT_FALSE(doorOpen(1));
    std::array<double, kReelCount> opened{};
    for (int t = 0; t < kReelCount; ++t) {
        ASSERT_TRUE(w.h.StepUntil([&] { return doorOpen(t); }, 120));
        opened[size_t(t)] = w.h.engine().time.time - start;
    }
    for (int t = 1; t < kReelCount; ++t) EXPECT_NEAR(opened[size_t(t)] - opened[size_t(t - 1)], 0.1, 0.02) << t;

    ASSERT_TRUE(w.h.StepUntil([&] { return m.evaluations == 1; }, 200));
    const double settled = w.h.engine().time.time - start;
    EXPECT_NEAR(settled, 1.0, 0.02) << "the result is settled a second after the spin starts";
    for (int t = 0; t < kReelCount; ++t) EXPECT_FALSE(doorOpen(t)) << "the doors are back";
    ASSERT_TRUE(w.h.StepUntil([&] { return m.spinning; }, 200));
    EXPECT_NEAR(w.h.engine().time.time - start - settled, 0.75, 0.02) << "fifteen symbols 0.05 s apart";
    EXPECT_FALSE(m.generatingSymbols);
    ASSERT_TRUE(w.Settle());
    for (int c = 0; c < kReelCount; ++c)
        for (int s = 0; s < kRowCount; ++s) EXPECT_LT(w.Y(c, s), 5);
}

TEST(CascadeDrop, HiddenDoorsLetTheOldBoardFallOutOfView) {
    CascadeWorld w;
    ASSERT_TRUE(w.FirstBoardDown());
    DropSlots& m = w.slots();
    w.MakeRich();
    const Ref<GameObject> old = m.reelInfo[2].slotOrder[1].sprite;
    w.Spin();
    w.h.StepSeconds(0.95);
    ASSERT_TRUE(old);
    EXPECT_LT(old->transform.position().y, -6.1f) << "below the view's bottom";
    w.h.StepSeconds(0.1);
    EXPECT_FALSE(old) << "the old board's objects are gone with its bundle";
}

}  // namespace
}  // namespace sundral
