// The paylines and the winning-line display of the machine: line geometry from the reels, the
// number boxes, the cycle through the winning lines and its blink, the squares on the paying
// cells with the line cut at their borders, and the animation of the paying symbols.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/gui.h"
#include "core/line_renderer.h"
#include "core/sprite.h"
#include "slot/shared/paylines.h"
#include "tests/slot/main/machine_world.h"

namespace sundral {
namespace {

using test::MachineWorld;
using machine::kLeadIn;
using machine::LineDrawingPiece;

// Compares the components with an absolute tolerance of 1e-5 units. `what` goes into the failure
// trace, so a failing call inside a loop still names the point it was checking.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Drawings stay inactive until their line is shown, so the lookup has to include inactive objects.
// The result is dereferenced at once: `line` must be a valid index into `lineInfo`, counted from
// 0, and its drawing must already exist.
GameObject& Drawing(MachineWorld& w, int line) {
    return *w.h.engine().scene().FindIncludingInactive(w.slots().linesInfo.lineInfo[size_t(line)].lineParent);
}

// `piece` is 0 to 4 for the segment that starts at that reel's anchor, or `kLeadIn` for the
// stretch between the number box and the first reel the line meets.
LineRenderer& Piece(MachineWorld& w, int line, int piece) { return *LineDrawingPiece(Drawing(w, line), piece); }

Vec3 Anchor(const OlvarSlots& m, int line, int reel) {
    return m.linePositions[size_t(m.linesInfo.lineInfo[size_t(line)].lineNumbers[size_t(reel)])];
}

// Clears every win, then makes `lines` winners worth a coin each and starts their display.
void ShowWinners(OlvarSlots& m, std::initializer_list<int> lines) {
    // Results left from an earlier spin would add their own lines to the cycle, so all lines are
    // reset before the chosen ones are flagged.
    for (auto& line : m.linesInfo.lineInfo) {
        line.winner = false;
        line.winningValue = 0;
        line.winningIconIDs.clear();
    }
    for (int j : lines) m.linesInfo.lineInfo[size_t(j)].winner = true;
    // The flag has to be up before the sequence starts, because the cycle ends when it finds the
    // flag down. StartSequence runs the first part of the cycle at once, so `winningLineCount` can
    // be read right after this helper returns, without a frame in between.
    m.displayWinningLine = true;
    m.StartSequence(m.ChangeWiningLine());
}

TEST(Paylines, EachLineRunsFromItsBoxThroughItsCellOnEveryReel) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    // Fatal on purpose: the cases below index lines up to 10, which must exist.
    ASSERT_EQ(m.linesInfo.lineInfo.size(), 20u);

    // anchors: each visible cell's position, in front of it
    for (int r = 0; r < 5; ++r) {
        // A strip is stored bottom first, so the visible cells are its last three entries and row
        // j from the top is entry size - 1 - j. For reel 1 and j = 2, anchor 5 is compared with
        // the third entry from the end.
        const auto& strip = m.reelInfo[size_t(r)].slotOrder;
        for (int j = 0; j < 3; ++j)
            ExpectNear(m.linePositions[size_t(3 * r + j)],
                       strip[strip.size() - 1 - size_t(j)].sprite->transform.position() + Vec3{0, 0, -0.5f}, "anchor");
    }

    // `faces` are anchor indices, not rows: dividing by 3 gives the reel and the remainder gives
    // the row. In {0, 4, 8, 10, 12} the last entry, 12 = 3 × 4 + 0, is the top cell of reel 4.
    const struct {
        int line;
        std::array<int, 5> faces;
    } cases[] = {
        {0, {1, 4, 7, 10, 13}},   // middle row on every reel
        {3, {0, 4, 8, 10, 12}},   // top, middle, bottom, middle, top
        {10, {1, 5, 7, 9, 13}},   // middle, bottom, middle, top, middle (its box on the right)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const LineInfo& info = m.linesInfo.lineInfo[size_t(c.line)];
        EXPECT_EQ(info.lineNumbers, c.faces);
        EXPECT_FALSE(Drawing(w, c.line).IsActiveSelf()) << "drawn hidden";
        const Vec3 box = info.lineBoxPosition;
        // a line begins at its box's inner edge and ends at the window's edge
        const float boxHalf = m.linesInfo.lineBoxSize.x / 2 / OlvarSlots::kViewPixelsPerUnit;
        // Half a cell plus half the gap between two reels, measured from the outermost anchor.
        const float edge = m.reelInfo[0].slotOrder[0].size.x / 2 + m.reelSpaceX / 2;
        // The side of the box decides the drawing direction. From a left box, piece k runs from
        // reel k to reel k + 1 and piece 4 runs out on the right; from a right box, piece k runs
        // from reel k to reel k - 1 and piece 0 runs out on the left. Either way piece k starts at
        // reel k's anchor.
        if (box.x <= 0) {
            ExpectNear(Piece(w, c.line, kLeadIn).GetPosition(0), box + Vec3{boxHalf, 0, -0.5f}, "lead-in from the box");
            ExpectNear(Piece(w, c.line, kLeadIn).GetPosition(1), Anchor(m, c.line, 0), "lead-in to reel 0");
            for (int k = 0; k < 4; ++k) {
                ExpectNear(Piece(w, c.line, k).GetPosition(0), Anchor(m, c.line, k), "segment start");
                ExpectNear(Piece(w, c.line, k).GetPosition(1), Anchor(m, c.line, k + 1), "segment end");
            }
            ExpectNear(Piece(w, c.line, 4).GetPosition(1), Anchor(m, c.line, 4) + Vec3{edge, 0, 0}, "stops at the window");
        } else {
            ExpectNear(Piece(w, c.line, kLeadIn).GetPosition(0), box + Vec3{-boxHalf, 0, -0.5f}, "lead-in from the box");
            ExpectNear(Piece(w, c.line, kLeadIn).GetPosition(1), Anchor(m, c.line, 4), "lead-in to reel 4");
            for (int k = 4; k >= 1; --k) {
                ExpectNear(Piece(w, c.line, k).GetPosition(0), Anchor(m, c.line, k), "segment start");
                ExpectNear(Piece(w, c.line, k).GetPosition(1), Anchor(m, c.line, k - 1), "segment end");
            }
            ExpectNear(Piece(w, c.line, 0).GetPosition(1), Anchor(m, c.line, 0) - Vec3{edge, 0, 0}, "stops at the window");
        }
        // every piece in the line's colour and width
        for (int piece = kLeadIn; piece < 5; ++piece) {
            const LineRenderer& p = Piece(w, c.line, piece);
            ASSERT_NE(p.sharedMaterial(), nullptr);
            EXPECT_EQ(p.sharedMaterial()->color, info.thisColor);
            EXPECT_EQ(p.sharedMaterial()->shader, m.linesInfo.lineShader);
            EXPECT_EQ(p.startWidth, m.linesInfo.lineWidth);
            // The positions above are compared with world coordinates, which holds only while the
            // renderer does not apply its object's transform.
            EXPECT_TRUE(p.useWorldSpace);
        }
    }
}

TEST(Paylines, CreateLineMakesAnEmptyHiddenDrawingOfTheRightShapeOnTheNextFrame) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    m.CreateLine();
    EXPECT_EQ(w.h.engine().scene().FindIncludingInactive("NewLine"), nullptr) << "made on the next frame";
    w.h.Step();
    // The flag must be down again once the drawing is made.
    EXPECT_FALSE(m.generatingLine);
    GameObject* made = w.h.engine().scene().FindIncludingInactive("NewLine");
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(m.lines);
    EXPECT_EQ(m.lines->name, "LineManager");
    EXPECT_EQ(made->transform.parent(), &m.lines->transform);
    EXPECT_FALSE(made->IsActiveSelf());
    // The five children are all segments. The lead-in is not named among them, so it is looked up
    // separately below.
    ASSERT_EQ(made->transform.childCount(), 5u);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(made->transform.GetChild(size_t(k)).gameObject().name, "Segment " + std::to_string(k));
        EXPECT_NE(LineDrawingPiece(*made, k), nullptr);
    }
    EXPECT_NE(LineDrawingPiece(*made, kLeadIn), nullptr);

    // a second one goes under the same manager
    m.CreateLine();
    w.h.Step();
    // Two created drawings and two children: the manager is reused, and nothing else hangs under
    // it.
    EXPECT_EQ(m.lines->transform.childCount(), 2u);
}

TEST(Paylines, EveryLineIsNumberedInItsColourOnBothSidesOfTheWindowAlike) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    std::set<std::tuple<float, float, float>> colours;
    std::vector<float> left, right;
    // the window's centre: the middle reel's anchors
    const float centre = m.linePositions[7].x;
    // Box names count from 1, while indices into `lineInfo` count from 0.
    for (int i = 1; i <= 20; ++i) {
        SCOPED_TRACE(i);
        GameObject* box = w.h.engine().scene().FindIncludingInactive("Line Box " + std::to_string(i));
        ASSERT_NE(box, nullptr);
        const SpriteRenderer* picture = box->GetComponent<SpriteRenderer>();
        ASSERT_NE(picture, nullptr);
        // The set keeps exact colour triples, so two boxes of the same colour would leave it with
        // fewer than 20 entries.
        colours.insert({picture->color.r, picture->color.g, picture->color.b});
        const Bounds b = picture->bounds();
        // inside the portrait view (3 units either side of x = 0)
        EXPECT_GT(b.min().x, -3.0f);
        EXPECT_LT(b.max().x, 3.0f);
        (box->transform.position().x < centre ? left : right).push_back(box->transform.position().x - centre);
    }
    EXPECT_EQ(colours.size(), 20u) << "every line has a colour of its own";
    ASSERT_EQ(left.size(), 10u);
    ASSERT_EQ(right.size(), 10u);
    // Both lists are filled in box number order, so the k-th box on the left is paired with the
    // k-th on the right. Left offsets are negative, hence the sign change.
    for (size_t k = 0; k < 10; ++k) EXPECT_NEAR(-left[k], right[k], 0.02f) << "the two columns stand alike";
    const DrawList* list = w.h.engine().Module<Gui>().FrameDrawList();
    // Without a draw list there is nothing to search, and this last check is passed over.
    if (list) {
        for (const DrawCommand& c : *list) {
            EXPECT_FALSE(c.kind == DrawCommand::Kind::Picture && c.texture && c.texture->name == "line_box")
                << "no box of the GUI pass over the panels";
        }
    }
}

TEST(WinningLines, EachWinningLineShowsForOneSecondInLineOrderAndTheCycleStartsOver) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    ShowWinners(m, {2, 5, 9});
    std::vector<int> shown;
    // `winningLineCount` is sampled at the start of a second and the drawing halfway through it,
    // before the blink hides it at 0.75 s. Seven seconds cover two full rounds of three lines and
    // the start of a third.
    for (int second = 0; second < 7; ++second) {
        shown.push_back(m.winningLineCount);
        w.h.StepSeconds(0.5);
        EXPECT_TRUE(Drawing(w, m.winningLineCount).IsActiveSelf()) << "shown in the first three quarters";
        for (int other : {2, 5, 9})
            if (other != m.winningLineCount) {
                EXPECT_FALSE(Drawing(w, other).IsActiveSelf());
            }
        w.h.StepSeconds(0.5);
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 5, 9, 2, 5, 9, 2}));

    // cleared (by the next spin, a change of the line count, the pick bonus) the cycle ends
    // after the step under way
    m.displayWinningLine = false;
    // A step lasts one second, so after 1.1 s the one under way is over. A cycle still alive would
    // move on during the two seconds that follow and change the index.
    w.h.StepSeconds(1.1);
    const int stopped = m.winningLineCount;
    w.h.StepSeconds(2);
    EXPECT_EQ(m.winningLineCount, stopped);
}

TEST(WinningLines, ACycleWithoutAWinnerEndsAndANewerCycleReplacesAnOlderOne) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    // no winner: the cycle ends at once instead of searching for ever
    ShowWinners(m, {});
    // Reaching this line is part of the test: StartSequence has to return although there is no
    // winner to find.
    w.h.StepSeconds(1.5);
    EXPECT_EQ(m.winningLineCount, 0);

    // two cycles started together advance once a second, not twice
    ShowWinners(m, {1, 4, 7});
    // The second start takes over from the first and begins again at the first winner. Had both
    // kept running, the samples a second apart would skip lines.
    m.StartSequence(m.ChangeWiningLine());
    std::vector<int> shown;
    for (int second = 0; second < 3; ++second) {
        shown.push_back(m.winningLineCount);
        w.h.StepSeconds(1);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 4, 7}));
}

TEST(WinningLines, TheLineBlinksOffForTheLastQuarterOfEachSecondWithItsSquares) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    ShowWinners(m, {0});
    // ShowWinners leaves the paying symbols empty, so a square is lit by hand to give the blink
    // something to hide.
    m.square[0].setActive(true);
    const struct {
        double at;
        bool shown;
    } samples[] = {{0.2, true}, {0.7, true}, {0.8, false}, {0.95, false}, {1.2, true}, {1.9, false}};
    // Sample times count from the start of the display, so each step covers the difference to the
    // previous sample. The line is hidden from 0.75 s of a second on: 1.2 s falls 0.2 s into the
    // next second and is shown, 1.9 s falls 0.9 s into it and is dark.
    double now = 0;
    for (const auto& s : samples) {
        SCOPED_TRACE(s.at);
        w.h.StepSeconds(s.at - now);
        now = s.at;
        EXPECT_EQ(Drawing(w, 0).IsActiveSelf(), s.shown);
        // Squares are checked in the dark phase alone, since just one of them was lit here.
        if (!s.shown) {
            for (const auto& sq : m.square) EXPECT_FALSE(sq.object->IsActiveSelf());
        }
    }
}

TEST(WinningLines, SquaresSitOnThePayingCellsOnlyAndTheLineStopsAtTheirBorders) {
    // `rows` lists the paying cells in paying order, with 0 for the top row. From the right it
    // begins at reel 4, so {2, 2, 1} means bottom on reel 4, bottom on reel 3 and middle on reel
    // 2.
    const struct {
        PayoutOrder order;
        int line;
        std::vector<int> rows;
        std::set<int> reels;
    } cases[] = {
        // line 6 (top, top, middle, bottom, bottom) paying three from the right: reels 4, 3, 2
        {PayoutOrder::fromRight, 5, {2, 2, 1}, {4, 3, 2}},
        // the middle line paying three from the left: reels 0, 1, 2
        {PayoutOrder::fromLeft, 0, {1, 1, 1}, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        MachineWorld w;
        OlvarSlots& m = w.slots();
        // A real spin first brings the machine into its settled state. What it happened to win is
        // then wiped, so that the marks and squares found later come from the rigged line.
        ASSERT_TRUE(w.SpinAndStop());
        for (auto& reel : m.reelInfo)
            for (auto& cell : reel.slotOrder) cell.canAnimate = false;
        m.payoutOrder = c.order;
        for (auto& line : m.linesInfo.lineInfo) {
            line.winner = false;
            line.winningValue = 0;
        }
        LineInfo& paying = m.linesInfo.lineInfo[size_t(c.line)];
        paying.winner = true;
        paying.winningValue = 6;
        paying.winningIconIDs = c.rows;
        // settling marks the cells and starts the display
        m.StopReel(4);
        w.h.Step();
        ASSERT_EQ(m.winningLineCount, c.line);

        const float hx = m.reelInfo[0].slotOrder.back().size.x / 2;
        for (int r = 0; r < 5; ++r) {
            SCOPED_TRACE(r);
            const bool pays = c.reels.count(r) > 0;
            EXPECT_EQ(m.square[size_t(r)].object->IsActiveSelf(), pays);
            const Vec3 p = Anchor(m, c.line, r);
            if (pays) {
                EXPECT_FLOAT_EQ(m.square[size_t(r)].center.x, p.x);
                EXPECT_FLOAT_EQ(m.square[size_t(r)].center.y, p.y);
            }
            // the window is dimmed except the paying cells
            const auto& strip = m.reelInfo[size_t(r)].slotOrder;
            for (int row = 0; row < 3; ++row) {
                const auto& cell = strip[strip.size() - 1 - size_t(row)];
                // `Rows()` gives the line's row on each reel. A cell keeps full alpha when its
                // reel pays and it lies on the line; the other two cells of a paying reel are
                // dimmed as well, leaving 3 of the 15 visible cells bright.
                const bool onLine = row == m.linesInfo.lineInfo[size_t(c.line)].LineNumbers.Rows()[size_t(r)];
                EXPECT_FLOAT_EQ(cell.sprite->GetComponent<SpriteRenderer>()->material().color.a,
                                pays && onLine ? 1.0f : 0.5f);
            }
        }

        // The cut: the middle line is horizontal, so its pieces stop half a cell from the anchors.
        if (c.line == 0) {
            // Squares stand on reels 0 to 2. The lead-in and pieces 0 and 1 end at a square's left
            // border, pieces 0 to 2 start at a right border, and piece 2 runs on to the bare
            // anchor of reel 3.
            ExpectNear(Piece(w, 0, kLeadIn).GetPosition(1), Anchor(m, 0, 0) - Vec3{hx, 0, 0}, "lead-in");
            for (int k = 0; k < 3; ++k)
                ExpectNear(Piece(w, 0, k).GetPosition(0), Anchor(m, 0, k) + Vec3{hx, 0, 0}, "leaves a square");
            for (int k = 0; k < 2; ++k)
                ExpectNear(Piece(w, 0, k).GetPosition(1), Anchor(m, 0, k + 1) - Vec3{hx, 0, 0}, "reaches a square");
            ExpectNear(Piece(w, 0, 2).GetPosition(1), Anchor(m, 0, 3), "no square on reel 3");
        }
    }
}

TEST(WinningLines, AChangeOfLineCountStopsTheCycleAndHidesItsSquares) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    ASSERT_TRUE(w.SpinAndStop());
    for (auto& line : m.linesInfo.lineInfo) {
        line.winner = false;
        line.winningValue = 0;
    }
    LineInfo& paying = m.linesInfo.lineInfo[0];
    paying.winner = true;
    paying.winningValue = 6;
    paying.winningIconIDs = {1, 1, 1};
    m.StopReel(4);
    w.h.Step();
    ASSERT_TRUE(m.square[0].object->IsActiveSelf()) << "the win shows its squares";

    m.IncreaseLines();
    // At 60 frames a second this is 1.5 s, longer than one step of the cycle. A display still
    // running would be about halfway through its next second, in the lit part of the blink, so
    // dark squares here mean that it has stopped.
    w.h.Step(90);
    EXPECT_FALSE(m.displayWinningLine);
    for (int r = 0; r < 5; ++r) EXPECT_FALSE(m.square[size_t(r)].object->IsActiveSelf()) << "reel " << r;
}

TEST(WinningLines, CutSizeFindsWhereTheWayToTheNextAnchorLeavesTheSquare) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    const struct {
        Vec3 center, end;
        float x, y;
        // The result is an offset from `center`, not a position: `x` and `y` are half the square's
        // sides, and the way is shortened to the border it meets first. For (2, 1) with halves of
        // 0.5 the factor is the smaller of 0.5/2 and 0.5/1, so 0.25, giving (0.5, 0.25). The last
        // case has no direction at all and must yield zero.
        Vec3 expected;
    } cases[] = {
        {{0, 0, 0}, {2, 1, 0}, 0.5f, 0.5f, {0.5f, 0.25f, 0}},
        {{0, 0, 0}, {1, 2, 0}, 0.5f, 0.5f, {0.25f, 0.5f, 0}},
        {{1, 1, 0}, {-3, 1, 0}, 0.4f, 0.3f, {-0.4f, 0, 0}},   // horizontal, towards the left
        {{0, 0, 0}, {0, -2, 0}, 0.4f, 0.3f, {0, -0.3f, 0}},   // vertical
        {{1, 1, 0}, {1, 1, 0}, 0.4f, 0.3f, {0, 0, 0}},         // the same point: no cut
    };
    for (const auto& c : cases) {
        const Vec3 got = m.CutSize(c.center, c.end, c.x, c.y);
        ExpectNear(got, c.expected, "cut");
    }
}

TEST(WinningLines, APayingSymbolPlaysItsFramesAtItsPaceAndASpinHurriesThemThrough) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    auto& cell = m.reelInfo[0].slotOrder.back();
    const int symbol = cell.ID;
    // The value works as seconds per frame: with 0.2 the picture changes at 0.2, 0.4 and 0.6 s,
    // which the sample times below straddle.
    m.iconInfo[size_t(symbol)].animatedFramesPerSecond = 0.2f;
    // Textures carry the file name without folder or extension, and the frames add _1, _2 and _3
    // to it.
    const std::string still = std::filesystem::path(m.iconInfo[size_t(symbol)].sprite).stem().string();
    auto shows = [&] { return cell.sprite->GetComponent<SpriteRenderer>()->sprite->texture->name; };
    // The same top cell that `cell` refers to, as the index AnimateIcon takes.
    const int s = int(m.reelInfo[0].slotOrder.size()) - 1;

    cell.canAnimate = false;
    m.StartSequence(m.AnimateIcon(0, s));
    EXPECT_EQ(shows(), still) << "a cell that did not pay stays as it is";

    cell.canAnimate = true;
    m.StartSequence(m.AnimateIcon(0, s));
    const struct {
        double at;
        std::string frame;
    } samples[] = {{0.0, still + "_1"}, {0.1, still + "_1"}, {0.25, still + "_2"},
                   {0.45, still + "_3"}, {0.65, still}, {1.0, still}};
    double now = 0;
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.at);
        w.h.StepSeconds(sample.at - now);
        now = sample.at;
        EXPECT_EQ(shows(), sample.frame);
    }

    // a spin under way passes the remaining frames without waiting and keeps the last one
    m.StartSequence(m.AnimateIcon(0, s));
    w.h.StepSeconds(0.1);
    // Set by hand so that the strip stays in place and can still be read. The wait under way ends
    // at 0.2 s, then the remaining frames pass at once and the last one stays, without the return
    // to the still picture.
    m.spinning = true;
    w.h.StepSeconds(0.15);
    EXPECT_EQ(shows(), still + "_3");
    w.h.StepSeconds(0.5);
    EXPECT_EQ(shows(), still + "_3");
    m.spinning = false;

    // a real spin replaces the cell while its frames run: nothing is drawn on the gone cell
    m.StartSequence(m.AnimateIcon(0, s));
    // The balance must cover the stake, or the spin would not start. From the spin on, `cell` and
    // `shows` must not be used, because the strip entry they refer to is replaced.
    w.MakeRich();
    m.Spin(float(m.lineCount) * m.BetPerLine());
    ASSERT_TRUE(m.spinning);
    // No expectation follows: the test passes if a second of frames runs while the interrupted
    // animation finds its cell gone.
    w.h.StepSeconds(1);
}

}  // namespace
}  // namespace sundral
