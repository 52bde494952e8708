// Scripted boards: a board without a win, a middle-row run of three that explodes and refills,
// a column whose three cells all explode, and the scene's evaluation against sundral-sim's.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "core/text_mesh.h"
#include "tests/slot/cascade/cascade_world.h"

namespace sundral {
namespace {

using test::CascadeWorld;

// Symbols of the shipped machine: 0 ruby … 5 crown, 6 diamond, 7 wild, 8 comet (the scatter).
// Columns of five different symbols: no line has a run of two.
constexpr Board kNoWin{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
// Ruby (0) along the middle row of columns 0 to 2; every other line opens on a run of one or
// on a run of two that pays nothing (face 3·c + k, k 0 top).
constexpr Board kMiddleThree{1, 0, 2, 2, 0, 4, 1, 0, 5, 3, 3, 3, 4, 4, 4};

std::string WinText(CascadeWorld& w) { return w.h.Find("TotalWinText")->GetComponent<TextMesh>()->text; }

TEST(CascadeSteps, ABoardWithoutAWinIsEvaluatedOnceAndEndsTheSpin) {
    CascadeWorld w;
    ASSERT_TRUE(w.FirstBoardDown());
    DropSlots& m = w.slots();
    w.MakeRich();
    w.ScriptBoard(kNoWin);
    w.Spin();
    ASSERT_TRUE(w.Settle());
    EXPECT_EQ(m.evaluations, 1);
    EXPECT_EQ(m.totalPayout, 0);
    EXPECT_EQ(WinText(w), "") << "no win leaves TotalWin empty, not 0";
    EXPECT_EQ(m.cascadeSteps, 0);
    EXPECT_EQ(w.Played("cascade_explode"), 0);
}

TEST(CascadeSteps, AMiddleRowRunOfThreeExplodesAtOneSecondRefillsAndIsEvaluatedAgain) {
    CascadeWorld w;
    ASSERT_TRUE(w.FirstBoardDown());
    DropSlots& m = w.slots();
    w.MakeRich();
    const float before = w.profile().coins;
    w.ScriptBoard(kMiddleThree);
    // the refill's new symbols: the tops of columns 0, 1, 2 (no line wins afterwards)
    for (int symbol : {5, 4, 5}) m.nextSymbols.push_back(symbol);
    w.Spin();
    const float cost = 20 * m.BetPerLine();
    std::array<Ref<GameObject>, 3> tops{}, middles{};

    ASSERT_TRUE(w.h.StepUntil([&] { return m.spinning; }, 300));
    ASSERT_TRUE(w.h.StepUntil([&] { return !m.spinning; }, 300)) << "the last column's top symbol landed";
    const double evaluated = w.h.engine().time.time;
    EXPECT_EQ(m.totalPayout, 6 * m.BetPerLine()) << "ruby's three pays 6 × B, credited in its step";
    EXPECT_NEAR(w.profile().coins, before - cost + 6 * m.BetPerLine(), 1e-3f);
    EXPECT_EQ(WinText(w), "6");
    for (int c = 0; c < 3; ++c) {
        middles[size_t(c)] = m.reelInfo[size_t(c)].slotOrder[1].sprite;
        tops[size_t(c)] = m.reelInfo[size_t(c)].slotOrder[2].sprite;
        EXPECT_TRUE(m.reelInfo[size_t(c)].slotOrder[1].canAnimate);
    }
    ASSERT_TRUE(w.h.StepUntil([&] { return !middles[0]; }, 120));
    EXPECT_NEAR(w.h.engine().time.time - evaluated, 1.0, 0.03) << "the explosions fire a second later";
    EXPECT_EQ(w.Played("cascade_explode"), 3);
    EXPECT_FALSE(middles[1]);
    EXPECT_FALSE(middles[2]);
    EXPECT_EQ(m.reelInfo[3].slotOrder[1].sprite.Get() != nullptr, true) << "column 3 keeps its symbols";

    // Each of the three columns drops its top symbol one cell and gets one new one on top.
    ASSERT_TRUE(w.h.StepUntil([&] { return m.evaluations == 2; }, 300));
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(m.reelInfo[size_t(c)].slotOrder[1].sprite.Get(), tops[size_t(c)].Get()) << c;
        EXPECT_NE(m.reelInfo[size_t(c)].slotOrder[2].sprite.Get(), tops[size_t(c)].Get()) << c;
    }
    EXPECT_EQ(m.faceIcons, (Board{5, 1, 2, 4, 2, 4, 5, 1, 5, 3, 3, 3, 4, 4, 4}));
    // 1.1 s after the evaluation the pass begins, one frame per untouched cell and column top,
    // then the second evaluation a second after the last column
    EXPECT_NEAR(w.h.engine().time.time - evaluated, 2.1 + 12.0 / 60.0, 0.05);
    ASSERT_TRUE(w.Settle());
    EXPECT_EQ(m.evaluations, 2);
    EXPECT_EQ(m.cascadeSteps, 1);
    EXPECT_EQ(WinText(w), "") << "empty after the last, winless evaluation";
    EXPECT_NEAR(w.profile().coins, before - cost + 6 * m.BetPerLine(), 1e-3f);
}

TEST(CascadeSteps, AColumnWhoseThreeCellsAllExplodeIsRefilledWhole) {
    CascadeWorld w;
    ASSERT_TRUE(w.FirstBoardDown());
    DropSlots& m = w.slots();
    w.MakeRich();
    // Ruby on every row of columns 0 to 4 except column 3's: lines TTTTT, MMMMM and BBBBB pay
    // three each, with every other line paying too; column 4 has no ruby.
    w.ScriptBoard({0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 4, 4});
    for (int i = 0; i < 9; ++i) m.nextSymbols.push_back(i % 2 == 0 ? 1 : 2);
    w.Spin();
    ASSERT_TRUE(w.h.StepUntil([&] { return m.evaluations == 1; }, 300));
    ASSERT_TRUE(w.h.StepUntil([&] { return m.evaluations == 2; }, 600)) << "refilled and evaluated again";
    for (int c = 0; c < 3; ++c)
        for (int s = 0; s < kRowCount; ++s) EXPECT_TRUE(m.reelInfo[size_t(c)].slotOrder[size_t(s)].sprite) << c << s;
    ASSERT_TRUE(w.Settle());
    EXPECT_GE(m.cascadeSteps, 1);
    for (int c = 0; c < kReelCount; ++c)
        for (int s = 0; s < kRowCount; ++s) EXPECT_LT(w.Y(c, s), 5);
}

// sundral-sim's evaluation of a board, as its JSON.
nlohmann::json SimEvaluate(const Board& face, int betStep) {
    std::string board;
    for (int f : face) board += (board.empty() ? "" : ",") + std::to_string(f);
    const std::string cmd = std::string("'") + SUNDRAL_SIM_PATH + "' evaluate --rules cascade --machine '" +
                            SUNDRAL_SOURCE_DIR + "/assets/config/cascade.json' --board " + board +
                            " --bet-step " + std::to_string(betStep);
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return nlohmann::json::parse(out, nullptr, false);
}

TEST(CascadeSteps, TheScenesEvaluationEqualsTheSimulatorsOnSeededBoards) {
    CascadeWorld w;
    DropSlots& m = w.slots();
    Random rng(424242);
    const DrawTable draw = DrawTable::FromIcons(m.iconInfo);
    int winning = 0;
    for (int n = 0; n < 1000; ++n) {
        Board face{};
        DrawWindow(draw, rng, face);
        m.faceIcons = face;
        m.CalculatePayout();
        const nlohmann::json sim = SimEvaluate(face, m.currentBet);
        ASSERT_FALSE(sim.is_discarded()) << "board " << n;
        float total = 0;
        for (size_t j = 0; j < m.linesInfo.lineInfo.size(); ++j) {
            const LineInfo& line = m.linesInfo.lineInfo[j];
            ASSERT_EQ(line.winner, sim["lines"][j]["winner"].get<bool>()) << "board " << n << " line " << j;
            ASSERT_EQ(line.winningValue, sim["lines"][j]["value"].get<float>()) << "board " << n << " line " << j;
            ASSERT_EQ(line.winningIconIDs, sim["lines"][j]["rows"].get<std::vector<int>>()) << "board " << n;
            if (line.winningValue > 0) total += line.winningValue;
        }
        EXPECT_EQ(total, sim["total"].get<float>());
        EXPECT_EQ(sim["bonusSymbols"], 0);
        EXPECT_EQ(sim["fiveOfKind"], false);
        EXPECT_EQ(sim["bigWin"], false);
        winning += total > 0;
    }
    EXPECT_GT(winning, 200) << "the boards cover winning ones";
}

}  // namespace
}  // namespace sundral
