// The cascade machine's controls as a player meets them: buttons pressed through the pointer
// (no pressed look), the line and bet wrap-arounds and their guard, MaxBet, the displays, the
// pay table, Space and Escape, the paylines' anchors and end points, the greying during a spin.
#include <gtest/gtest.h>

#include "core/line_renderer.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "tests/slot/cascade/cascade_world.h"
#include "tests/support/press_object.h"

namespace sundral {
namespace {

using test::CascadeWorld;
using test::ClickObject;

// Each test builds its own CascadeWorld, works the machine through presses and keys or by setting
// its fields, then compares three views of the result: the DropSlots fields, the texts and colours
// in the scene, and the profile's coins. Where a test presses controls it first waits for the
// first board to land. A key needs a Step before its effect can be read.
std::string Shown(CascadeWorld& w, const char* object) { return w.h.Find(object)->GetComponent<TextMesh>()->text; }

TEST(CascadeControls, LinesAndBetWrapAroundAtBothEndsThroughTheirButtons) {
    CascadeWorld w;
    ASSERT_TRUE(w.FirstBoardDown());
    DropSlots& m = w.slots();
    // Step 3 is a bet of 1 a line, so with 20 lines the total shown is 20 × 1 = 20.
    EXPECT_EQ(m.currentBet, 3) << "the machine starts at bet step 3";
    EXPECT_EQ(Shown(w, "BetAmountText"), "1");
    EXPECT_EQ(Shown(w, "TotalBetText"), "20");
    struct Case {
        const char* button;
        int lines, bet;
        int expectLines, expectBet;
    };
    // Lines run from 1 to 20 and bet steps from 0 to 17, so LinesUp at 20 gives 1 and BetDown at 0
    // gives 17. The two mid-range rows check a plain step of one.
    const Case cases[] = {
        {"LinesUp", 20, 3, 1, 3},  {"LinesDown", 1, 3, 20, 3}, {"LinesDown", 7, 3, 6, 3},
        {"BetUp", 20, 17, 20, 0},  {"BetDown", 20, 0, 20, 17}, {"BetUp", 20, 4, 20, 5},
    };
    for (const Case& c : cases) {
        // Both fields are set before each press, so no case depends on the one before it. Both are
        // checked afterwards, so a button that also moved the other value would fail.
        m.lineCount = c.lines;
        m.currentBet = c.bet;
        ASSERT_TRUE(ClickObject(w.h, c.button));
        EXPECT_EQ(m.lineCount, c.expectLines) << c.button << " from " << c.lines;
        EXPECT_EQ(m.currentBet, c.expectBet) << c.button << " from " << c.bet;
    }
    m.lineCount = 12;
    m.currentBet = 6;  // 10 a line
    // Writing the fields directly leaves the displays as they were, so the texts are refreshed by
    // hand before they are read: 12 lines × 10 = 120.
    m.UpdateText();
    EXPECT_EQ(Shown(w, "LineCountText"), "12");
    EXPECT_EQ(Shown(w, "BetAmountText"), "10");
    EXPECT_EQ(Shown(w, "TotalBetText"), "120");
    // Step 1 is below one coin and checks that the display keeps the fraction.
    m.currentBet = 1;
    m.UpdateText();
    EXPECT_EQ(Shown(w, "BetAmountText"), "0.25");
}

TEST(CascadeControls, DuringASpinTheControlsHoldAndTheButtonsGreyButPayTableAndLobby) {
    CascadeWorld w;
    ASSERT_TRUE(w.FirstBoardDown());
    DropSlots& m = w.slots();
    w.MakeRich();
    // Looks the object up again on each call and reads only the red channel: 0.5 is greyed, 1 is
    // lit.
    auto colour = [&](const char* o) { return w.h.Find(o)->GetComponent<SpriteRenderer>()->material().color.r; };
    const auto spinLook = w.h.Find("SpinButton")->GetComponent<SpriteRenderer>()->sprite;
    ASSERT_TRUE(ClickObject(w.h, "SpinButton"));
    ASSERT_TRUE(m.dropping);
    EXPECT_EQ(w.h.Find("SpinButton")->GetComponent<SpriteRenderer>()->sprite, spinLook) << "no pressed sprite";
    EXPECT_EQ(colour("SpinButton"), 0.5f);
    EXPECT_EQ(colour("BetUp"), 0.5f);
    EXPECT_EQ(colour("PayTableButton"), 1.0f);
    EXPECT_EQ(colour("LobbyButton"), 1.0f);
    const int bet = m.currentBet;
    ASSERT_TRUE(ClickObject(w.h, "BetUp"));
    ASSERT_TRUE(ClickObject(w.h, "LinesDown"));
    EXPECT_EQ(m.currentBet, bet);
    EXPECT_EQ(m.lineCount, 20);
    ASSERT_TRUE(w.Settle());
    EXPECT_EQ(colour("BetUp"), 1.0f) << "lit again when the spin ends";
}

TEST(CascadeControls, MaxBetKeepsAllLinesAndTheTopStepEvenWhenTheSpinIsRefused) {
    CascadeWorld w;
    ASSERT_TRUE(w.FirstBoardDown());
    DropSlots& m = w.slots();
    w.MakeRich(100);
    // Starting from 5 lines makes the jump to 20 visible; the machine already starts with all 20.
    m.lineCount = 5;
    ASSERT_TRUE(ClickObject(w.h, "MaxBetButton"));
    EXPECT_EQ(m.lineCount, 20);
    EXPECT_EQ(m.currentBet, 17);
    EXPECT_FALSE(m.dropping) << "20 × 1000 is more than the balance";
    EXPECT_EQ(w.profile().coins, 100);
    EXPECT_EQ(Shown(w, "TotalBetText"), "20000");
}

TEST(CascadeControls, ThePayTableOpensFromItsButtonAndClosesOnAPressOrEscape) {
    CascadeWorld w;
    ASSERT_TRUE(w.FirstBoardDown());
    DropSlots& m = w.slots();
    ASSERT_TRUE(m.Paytable);
    EXPECT_FALSE(m.Paytable->IsActiveSelf());
    ASSERT_TRUE(ClickObject(w.h, "PayTableButton"));
    EXPECT_TRUE(m.Paytable->IsActiveSelf());
    w.h.PressKey(Key::Escape);
    w.h.Step();
    EXPECT_FALSE(m.Paytable->IsActiveSelf()) << "Escape closes the pay table, and nothing else";
    ASSERT_TRUE(ClickObject(w.h, "PayTableButton"));
    // With coins in hand, a spin set off by the closing press would not be refused, so dropping
    // staying false shows that the press was swallowed.
    w.MakeRich();
    w.h.ClickAt({240, 400});
    EXPECT_FALSE(m.Paytable->IsActiveSelf()) << "a press closes it";
    EXPECT_FALSE(m.dropping) << "and reaches nothing under it";

    bool lobby = false;
    w.h.engine().scenes.Register("Lobby", [&](Scene&) { lobby = true; });
    w.h.PressKey(Key::Escape);
    w.h.Step(2);
    EXPECT_TRUE(lobby) << "Escape with nothing in play leaves for the lobby";
}

TEST(CascadeControls, SpaceSpinsAndAnUnaffordableSpinIsRefused) {
    CascadeWorld w;
    ASSERT_TRUE(w.FirstBoardDown());
    DropSlots& m = w.slots();
    // A spin at the starting bet costs 20. The balances 19 and 20 sit on either side of that
    // limit, and the exact amount is accepted, leaving 0.
    w.MakeRich(19);
    w.h.PressKey(Key::Space);
    w.h.Step();
    EXPECT_FALSE(m.dropping) << "20 coins are more than 19";
    EXPECT_EQ(w.profile().coins, 19);
    w.MakeRich(20);
    w.h.PressKey(Key::Space);
    w.h.Step();
    EXPECT_TRUE(m.dropping);
    EXPECT_EQ(w.profile().coins, 0);
    w.h.PressKey(Key::Space);
    w.h.Step();
    EXPECT_EQ(w.profile().coins, 0) << "one spin at a time";
}

TEST(CascadeControls, PaylinesRunFromTheirNumberBoxThroughTheBoardsAnchors) {
    CascadeWorld w;
    DropSlots& m = w.slots();
    // Faces are numbered down the columns, three to each, so the middle cell of column c is 3c +
    // 1.
    EXPECT_EQ(m.linesInfo.lineInfo[0].lineNumbers, (std::array<int, 5>{1, 4, 7, 10, 13})) << "the middle row";
    for (int f = 0; f < kFaceCount; ++f) {
        EXPECT_EQ(m.linePositions[size_t(f)].x, m.elbowPositions[size_t(f)].x);
        EXPECT_EQ(m.linePositions[size_t(f)].z, -0.5f);
    }
    auto piece = [&](int line, int k) {
        // Drawings of lines not in play are inactive, so the search has to include inactive
        // objects.
        GameObject* drawing = w.h.engine().scene().FindIncludingInactive(m.linesInfo.lineInfo[size_t(line)].lineParent);
        return machine::LineDrawingPiece(*drawing, k);
    };
    auto near = [](Vec3 a, Vec3 b) { return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f; };
    // line 1: box on the left; line 2: box on the right
    const LineInfo& left = m.linesInfo.lineInfo[0];
    // The numbers in lineNumbers index linePositions, so p0 is the line's anchor in the first
    // column and p4 the one in the last.
    const Vec3 p0 = m.linePositions[size_t(left.lineNumbers[0])], p4 = m.linePositions[size_t(left.lineNumbers[4])];
    EXPECT_TRUE(near(piece(0, machine::kLeadIn)->GetPosition(0), left.lineBoxPosition + Vec3{0.5f, 0, -0.5f}));
    EXPECT_TRUE(near(piece(0, machine::kLeadIn)->GetPosition(1), p0));
    EXPECT_TRUE(near(piece(0, 4)->GetPosition(1), p4 + Vec3{5, 0, -0.5f})) << "runs off to the right";
    const LineInfo& right = m.linesInfo.lineInfo[1];
    ASSERT_GT(right.lineBoxPosition.x, 0);
    const Vec3 q0 = m.linePositions[size_t(right.lineNumbers[0])], q4 = m.linePositions[size_t(right.lineNumbers[4])];
    // Subtracting the whole offset flips its depth too: the lead-in starts 0.5 left of the box
    // with z raised by 0.5, where a left-hand line lowers it by 0.5.
    EXPECT_TRUE(near(piece(1, machine::kLeadIn)->GetPosition(0), right.lineBoxPosition - Vec3{0.5f, 0, -0.5f}));
    // From a right-hand box the lead-in meets the last column's anchor, and piece 0, not piece 4,
    // is the one that runs off the board.
    EXPECT_TRUE(near(piece(1, machine::kLeadIn)->GetPosition(1), q4));
    EXPECT_TRUE(near(piece(1, 0)->GetPosition(1), q0 - Vec3{5, 0, -0.5f})) << "runs off to the left";

    m.lineCount = 3;
    // Applies the line count set directly above: drawings 0 to 2 are shown and 3 to 19 hidden.
    m.SetVisuals();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(w.h.engine().scene().FindIncludingInactive(m.linesInfo.lineInfo[size_t(i)].lineParent)->IsActiveSelf(), i < 3);
}

}  // namespace
}  // namespace sundral
