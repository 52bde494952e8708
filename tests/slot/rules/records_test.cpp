// The slot records' contract: enumerator names as data files and calls by name use them, the
// operations buttons and displays are bound to, and the outline of a highlight square.
#include <gtest/gtest.h>

#include "slot/rules/records.h"

namespace sundral {
namespace {

// Walks the values 0 to count - 1, so it relies on enumerators numbered from zero without gaps.
// The count is given by hand: an enumerator added at the end is only covered once its call below
// gets the higher number.
template <class E>
void ExpectEveryValueNamedAndReadBack(int count) {
    for (int v = 0; v < count; ++v) {
        const auto name = EnumName(static_cast<E>(v));
        // A failed assertion here leaves only this helper, so the calls for the other enums still
        // run.
        ASSERT_FALSE(name.empty()) << "value " << v;
        EXPECT_EQ(EnumFromName<E>(name), static_cast<E>(v)) << name;
    }
}

TEST(SlotRecords, EveryEnumeratorHasItsNameAndReadsBack) {
    ExpectEveryValueNamedAndReadBack<IconType>(4);
    ExpectEveryValueNamedAndReadBack<Frequency>(4);
    ExpectEveryValueNamedAndReadBack<LineSlot>(3);
    ExpectEveryValueNamedAndReadBack<PayoutOrder>(2);
    ExpectEveryValueNamedAndReadBack<ButtonFunction>(13);
    ExpectEveryValueNamedAndReadBack<DisplayFunction>(4);
    EXPECT_FALSE(EnumFromName<Frequency>("rare")) << "names are matched exactly";
}

TEST(SlotRecords, ButtonsAndDisplaysNameTheOperationsTheyCall) {
    EXPECT_EQ(ButtonOperationName(ButtonFunction::CollectBonus), "CollectBonus");
    EXPECT_EQ(ButtonOperationName(ButtonFunction::LeaderBoard), "LeaderBoard");
    EXPECT_EQ(DisplayUpdateOperationName(DisplayFunction::TotalWin), "UpdateTotalWin");
    EXPECT_EQ(DisplayUpdateOperationName(DisplayFunction::LineCount), "UpdateLineCount");
}

TEST(SlotRecords, LineFacePositionsAreThreeTimesTheReelPlusTheRow) {
    LineNumbersInfo v;
    v.firstReel = LineSlot::Top;
    v.secondReel = LineSlot::Middle;
    v.thirdReel = LineSlot::Bottom;
    v.forthReel = LineSlot::Middle;
    v.fifthReel = LineSlot::Top;
    // With Top, Middle and Bottom as rows 0, 1 and 2, the third reel gives 3 * 2 + 2 = 8 and the
    // fourth 3 * 3 + 1 = 10.
    EXPECT_EQ(LineFacePositions(v), (std::array<int, 5>{0, 4, 8, 10, 12}));
}

TEST(SlotRecords, SquareEdgesRunHalfAStrokePastTheCorners) {
    // A 2 by 1 square has its corners at 1 and 0.5, and half of the 0.04 stroke adds 0.02 to each
    // end. Neighbouring edges thus overlap and leave no notch at the corners.
    const auto e = SquareEdgePoints(2.0f, 1.0f, 0.04f);
    EXPECT_EQ(e[0].from, Vec3(1.02f, 0.5f, 0));    // top
    EXPECT_EQ(e[0].to, Vec3(-1.02f, 0.5f, 0));
    EXPECT_EQ(e[1].from, Vec3(-1.0f, 0.52f, 0));   // left
    EXPECT_EQ(e[1].to, Vec3(-1.0f, -0.52f, 0));
    EXPECT_EQ(e[2].from, Vec3(-1.02f, -0.5f, 0));  // bottom
    EXPECT_EQ(e[3].to, Vec3(1.0f, 0.52f, 0));      // right
}

}  // namespace
}  // namespace sundral
