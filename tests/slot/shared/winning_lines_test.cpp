// The shared winning-line presentation: the blink, the search for the next winning line and the
// highlight squares.
#include <gtest/gtest.h>

#include "core/line_renderer.h"
#include "core/scene.h"
#include "slot/shared/winning_lines.h"
#include "tests/slot/shared/parts_world.h"

namespace sundral {
namespace {

// Drives the shared winning-line helpers directly, with no machine spinning. The blink is fed a
// caller-owned timer frame by frame, the line search runs on a bare table of LineInfo, and the
// squares are built in a real scene, shown, hidden and destroyed in that order.
TEST(SharedWinningLines, AShownLineIsLitThreeQuartersOfEachSecond) {
    float timer = 0;
    int lit = 0, frames = 0;
    // 0.02 s frames over three seconds; the clock starts over each second
    for (; frames < 150; ++frames) lit += machine::AdvanceBlink(timer, 0.02f);
    // Over 150 frames a tolerance of 0.02 allows three frames either way for rounding at the
    // blink's switching points.
    EXPECT_NEAR(double(lit) / frames, 0.75, 0.02);
    // The calls share one timer: 0.74 is still lit, 0.76 is dark, and 1.06 passes the second,
    // which resets it to exactly 0 rather than carrying over 0.06.
    timer = 0.7f;
    EXPECT_TRUE(machine::AdvanceBlink(timer, 0.04f));
    EXPECT_FALSE(machine::AdvanceBlink(timer, 0.02f));
    EXPECT_FALSE(machine::AdvanceBlink(timer, 0.3f));
    EXPECT_EQ(timer, 0) << "the clock starts over at one second";
}

TEST(SharedWinningLines, TheCycleFindsTheNextWinnerFromTheCurrentLineAndWraps) {
    std::vector<LineInfo> lines(5);
    EXPECT_EQ(machine::FindWinningLine(lines, 0), -1) << "no winner: the cycle ends instead of searching for ever";
    lines[1].winner = lines[3].winner = true;
    EXPECT_EQ(machine::FindWinningLine(lines, 0), 1);
    EXPECT_EQ(machine::FindWinningLine(lines, 1), 1) << "the current line is tested first";
    EXPECT_EQ(machine::FindWinningLine(lines, 2), 3);
    EXPECT_EQ(machine::FindWinningLine(lines, 4), 1) << "wraps after the last";
    EXPECT_EQ(machine::FindWinningLine(lines, 9), 1) << "an index past the table starts at 0";
    EXPECT_EQ(machine::NextLineIndex(4, 5), 0);
}

TEST(SharedWinningLines, ASquareHasFourEdgesAndShowsAroundItsAnchorInTheLinesColour) {
    test::PartsWorld w;
    Scene& scene = w.h.engine().scene();
    std::vector<machine::Square> squares;
    for (int n = 0; n < machine::kSquareCount; ++n) {
        squares.push_back(machine::MakeSquare(scene, n));
        machine::MakeSquareEdges(scene, squares.back(), "lines", 15);
        squares.back().setSize(1, 0.8f);
    }
    // Taken after the loop, because push_back may move the squares and leave an earlier reference
    // dangling.
    machine::Square& sq = squares[2];
    EXPECT_EQ(sq.object->name, "Square 2");
    ASSERT_EQ(sq.object->transform.childCount(), 4u);
    EXPECT_FALSE(sq.object->IsActiveSelf()) << "made hidden";
    machine::PlaceSquare(sq, {1.5f, -0.5f, -0.5f}, {0, 1, 0, 1});
    EXPECT_TRUE(sq.object->IsActiveSelf());
    EXPECT_EQ(sq.object->transform.localPosition.x, 1.5f);
    // The anchor's z of -0.5 is ignored, while its x is taken over.
    EXPECT_EQ(sq.object->transform.localPosition.z, -2) << "a square keeps its own depth";
    EXPECT_EQ(sq.line[3]->sharedMaterials[0]->color.g, 1.0f);
    EXPECT_EQ(sq.line[0]->sortingOrder, 15);
    machine::HideSquares(squares);
    EXPECT_FALSE(sq.object->IsActiveSelf());
    // This empties the vector and ends the life of sq, so the last check searches by name,
    // including inactive objects: a merely hidden square would still be found.
    machine::DestroySquares(w.h.engine(), squares);
    EXPECT_TRUE(squares.empty());
    EXPECT_EQ(scene.FindIncludingInactive("Square 2"), nullptr);
}

}  // namespace
}  // namespace sundral
