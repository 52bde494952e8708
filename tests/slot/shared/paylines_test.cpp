// The shared payline drawing: the polyline from either side with a machine's own shape, the
// active lines shown, the cut at a square and its geometry.
#include <gtest/gtest.h>

#include "core/line_renderer.h"
#include "core/scene.h"
#include "slot/shared/paylines.h"
#include "tests/slot/shared/parts_world.h"

namespace sundral {
namespace {

using machine::kLeadIn;
using machine::LineDrawingPiece;
using test::PartsWorld;

// Compares with a small tolerance, because the points are sums and quotients of floats; the trace
// adds which point was wrong.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Anchors on a grid: column c at x = c, row k at y = 1 − k.
machine::LineAnchors Grid() {
    machine::LineAnchors a{};
    for (int c = 0; c < kReelCount; ++c)
        for (int k = 0; k < kRowCount; ++k) a[size_t(kRowCount * c + k)] = {float(c), float(1 - k), -0.5f};
    return a;
}

// Four offsets, in pairs for left and right. The first pair is added to the number box to start
// the lead-in: (-3, 1, 0) + (0.5, 0, -0.5) = (-2.5, 1, -0.5). The second pair is added to the last
// anchor reached to end the run-off. Left and right differ in the sign of z too, so a mixed-up
// side shows.
constexpr machine::PaylineShape kShape{{0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {5, 0, -0.5f}, {-5, 0, 0.5f}};

TEST(SharedPaylines, ALineIsDrawnFromTheSideOfItsNumberBoxThroughOneAnchorPerColumn) {
    PartsWorld w;
    GameObject& drawing = machine::MakeLineDrawing(w.h.engine().scene(), "Line");
    LineInfo line;
    line.LineNumbers = {LineSlot::Top, LineSlot::Middle, LineSlot::Bottom, LineSlot::Middle, LineSlot::Top};
    line.thisColor = {1, 0, 0, 1};
    // Turns the named rows into anchor indices, which the points checked below follow, so it comes
    // before drawing.
    machine::PreparePayline(drawing, line, "lines");
    EXPECT_EQ(line.lineNumbers, (std::array<int, 5>{0, 4, 8, 10, 12}));
    EXPECT_FALSE(drawing.IsActiveSelf()) << "drawn hidden";
    const auto anchors = Grid();

    line.lineBoxPosition = {-3, 1, 0};
    // The side comes from the line's own box and not from the anchors, which span x = 0 to 4: a
    // box at -3 is on the left, one at 3 on the right.
    ASSERT_TRUE(machine::DrawnFromTheLeft(line));
    machine::DrawPayline(drawing, line, anchors, 0.05f, true, kShape);
    ExpectNear(LineDrawingPiece(drawing, kLeadIn)->GetPosition(0), {-2.5f, 1, -0.5f}, "lead-in from the box");
    ExpectNear(LineDrawingPiece(drawing, kLeadIn)->GetPosition(1), anchors[0], "lead-in to column 0");
    // Drawn from the left, segment c runs from column c to c + 1, and segment 4 is the run-off.
    ExpectNear(LineDrawingPiece(drawing, 2)->GetPosition(0), anchors[8], "segment 2 from column 2");
    ExpectNear(LineDrawingPiece(drawing, 2)->GetPosition(1), anchors[10], "segment 2 to column 3");
    ExpectNear(LineDrawingPiece(drawing, 4)->GetPosition(1), anchors[12] + Vec3{5, 0, -0.5f}, "run-off to the right");
    // The pieces share one material object, so a colour change on it reaches the whole line.
    EXPECT_EQ(LineDrawingPiece(drawing, 3)->sharedMaterials[0], LineDrawingPiece(drawing, kLeadIn)->sharedMaterials[0])
        << "every piece in the line's material";
    EXPECT_EQ(LineDrawingPiece(drawing, 3)->sharedMaterials[0]->color.r, 1.0f);

    line.lineBoxPosition = {3, 1, 0};
    // The same drawing is used again, so every piece must get new points. From the right, segment
    // c runs from column c to c - 1, which makes segment 0 the run-off.
    machine::DrawPayline(drawing, line, anchors, 0.05f, false, kShape);
    ExpectNear(LineDrawingPiece(drawing, kLeadIn)->GetPosition(0), {2.5f, 1, 0.5f}, "lead-in from the right box");
    ExpectNear(LineDrawingPiece(drawing, kLeadIn)->GetPosition(1), anchors[12], "lead-in to column 4");
    ExpectNear(LineDrawingPiece(drawing, 4)->GetPosition(1), anchors[10], "segment 4 back to column 3");
    ExpectNear(LineDrawingPiece(drawing, 0)->GetPosition(1), anchors[0] + Vec3{-5, 0, 0.5f}, "run-off to the left");
}

TEST(SharedPaylines, OnlyTheActiveLinesShow) {
    PartsWorld w;
    std::vector<Ref<GameObject>> drawings;
    for (int i = 0; i < 4; ++i) drawings.emplace_back(&machine::MakeLineDrawing(w.h.engine().scene(), "L" + std::to_string(i)));
    // A line without a drawing may be in the list, so both showing and hiding have to skip null.
    drawings.emplace_back(nullptr);
    // The number is a count, not an index: 2 shows the drawings 0 and 1.
    machine::ShowActivePaylines(drawings, 2);
    EXPECT_TRUE(drawings[1]->IsActiveSelf());
    EXPECT_FALSE(drawings[2]->IsActiveSelf());
    machine::HidePaylines(drawings);
    EXPECT_FALSE(drawings[0]->IsActiveSelf());
}

TEST(SharedPaylines, TheCutEndsThePiecesAtTheSquaresBorder) {
    // The way to the next point is shortened until it meets the border of the square. For (2, 1)
    // the side comes first, at 0.5 / 2 = 0.25 of the way, giving (0.5, 0.25); for (1, 2) it is the
    // top. A horizontal way and two equal points have a zero component, which must not lead to a
    // division by zero.
    ExpectNear(machine::CutSize({0, 0, 0}, {2, 1, 0}, 0.5f, 0.5f), {0.5f, 0.25f, 0}, "flat way leaves by the side");
    ExpectNear(machine::CutSize({0, 0, 0}, {1, 2, 0}, 0.5f, 0.5f), {0.25f, 0.5f, 0}, "steep way leaves by the top");
    ExpectNear(machine::CutSize({0, 0, 0}, {3, 0, 0}, 0.5f, 0.4f), {0.5f, 0, 0}, "horizontal way");
    ExpectNear(machine::CutSize({1, 1, 0}, {1, 1, 0}, 0.5f, 0.5f), {}, "no way at all");

    PartsWorld w;
    GameObject& drawing = machine::MakeLineDrawing(w.h.engine().scene(), "Line");
    LineInfo line;  // the middle row, number box on the left
    line.lineBoxPosition = {-3, 0, 0};
    machine::PreparePayline(drawing, line, "lines");
    const auto anchors = Grid();
    machine::DrawPayline(drawing, line, anchors, 0.05f, true, kShape);
    // The cut moves the ends of pieces already drawn, so it must follow DrawPayline. At column 2
    // the anchor is index 7, at x = 2: segment 1 now ends at 1.6 and segment 2 starts at 2.4,
    // leaving the square free.
    machine::CutPaylineAtSquare(drawing, line, anchors, 2, {0.4f, 0.4f});
    ExpectNear(LineDrawingPiece(drawing, 1)->GetPosition(1), anchors[7] - Vec3{0.4f, 0, 0}, "the piece arriving");
    ExpectNear(LineDrawingPiece(drawing, 2)->GetPosition(0), anchors[7] + Vec3{0.4f, 0, 0}, "the piece leaving");
}

}  // namespace
}  // namespace sundral
