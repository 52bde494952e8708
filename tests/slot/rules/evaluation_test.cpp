// The slot rules on their pure functions: the weighted draw, strips and the window, and the
// payline evaluation (runs, wilds, bonus symbols, scatters, pay direction, boosts, big wins).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "slot/rules/evaluation.h"
#include "slot/rules/machine_config.h"

namespace sundral {
namespace {

// ---------------------------------------------------------------------------------------------
// Draw
// ---------------------------------------------------------------------------------------------

TEST(SymbolDraw, WeighsClassesOneHalfThirdQuarterAndNeverDrawsTheLastEntry) {
    // The last entry is MostCommon on purpose: if the draw included it, it would take 12 of 37
    // draws, so a zero count leaves no room for luck. The four entries before it weigh 12 + 6 + 4
    // + 3 = 25.
    const std::vector<Frequency> f = {Frequency::MostCommon, Frequency::Common, Frequency::LessCommon,
                                      Frequency::Rare, Frequency::MostCommon};
    const DrawTable table = DrawTable::FromFrequencies(f);
    Random rng(2024);
    std::array<int, 5> counts{};
    const int n = 1'250'000;
    for (int i = 0; i < n; ++i) ++counts[table.Draw(rng)];

    EXPECT_EQ(counts[4], 0) << "the last symbol of the table must never be drawn";
    // Expected shares 12:6:4:3 of 25; each count within 5 standard deviations.
    const double share[] = {12 / 25.0, 6 / 25.0, 4 / 25.0, 3 / 25.0};
    for (int s = 0; s < 4; ++s) {
        // Each count is binomial, so its deviation is sqrt(n·p·(1−p)). For symbol 0 that is
        // 600,000 expected with a deviation of about 559, a tolerance of roughly 2,800 draws
        // either way.
        const double expected = n * share[s], sd = std::sqrt(n * share[s] * (1 - share[s]));
        EXPECT_NEAR(counts[s], expected, 5 * sd) << "symbol " << s;
    }
    EXPECT_NEAR(double(counts[0]) / counts[3], 4.0, 0.1) << "a Rare symbol lands a quarter as often";
}

TEST(SymbolDraw, FollowsTheCurrentFrequencyTableSoBoostsChangeTheDraw) {
    std::vector<IconInfo> icons(4);
    icons[0].frequency = Frequency::MostCommon;
    icons[1].frequency = Frequency::Rare;
    icons[2].frequency = Frequency::MostCommon;
    // Icon 3 is last and has no weight, so the total is 12 + 3 + 12 = 27, and the Rare icon holds
    // 3 of it.
    EXPECT_DOUBLE_EQ(DrawTable::FromIcons(icons).Probability(1), 3.0 / 27.0);
    icons[1].frequency = Frequency::Common;  // the more-bonus boost
    // Raising one icon's class also raises the total, here to 12 + 6 + 12 = 30, so doubling a
    // weight doesn't quite double the chance: 3/27 becomes 6/30. The table is built anew after the
    // change, because the weights are taken when FromIcons runs.
    EXPECT_DOUBLE_EQ(DrawTable::FromIcons(icons).Probability(1), 6.0 / 30.0);
    EXPECT_EQ(DrawTable::FromIcons(icons).Probability(3), 0.0);
}

TEST(SymbolDraw, YieldsNoSymbolFromATableWithNothingDrawable) {
    Random rng(1);
    EXPECT_EQ(DrawTable::FromIcons({}).Draw(rng), kNoSymbol);
    // A single entry is also the last entry, so a table of one has as little to draw as an empty
    // one.
    const std::vector<IconInfo> one(1);
    EXPECT_EQ(DrawTable::FromIcons(one).Draw(rng), kNoSymbol) << "the only entry is the last one";
}

TEST(WindowDraw, HoldsEachSymbolInProportionToItsWeightAndDrawsAgainForTheRest) {
    const std::vector<std::vector<Frequency>> tables = {
        // Plumtide's classes: total weight 68, 15 whole repetitions in 1024 slices
        {Frequency::MostCommon, Frequency::MostCommon, Frequency::MostCommon, Frequency::Common,
         Frequency::Common, Frequency::LessCommon, Frequency::LessCommon, Frequency::Rare,
         Frequency::Rare, Frequency::Rare, Frequency::Rare, Frequency::MostCommon},
        {Frequency::Rare, Frequency::Common, Frequency::LessCommon},
        std::vector<Frequency>(kMaxSymbols, Frequency::MostCommon),  // total 756: one repetition
    };
    for (const auto& f : tables) {
        const DrawTable table = DrawTable::FromFrequencies(f);
        const WindowDraw windows(table);
        std::vector<int> count(f.size(), 0);
        int redraws = 0;
        // Walking through all 1024 slice values makes the counts exact, so the checks below need
        // no tolerance. A slice that maps to kNoSymbol is one for which Draw must fall back on the
        // table.
        for (uint32_t v = 0; v < (1u << WindowDraw::kBits); ++v) {
            const int s = windows.Symbol(v);
            if (s == kNoSymbol) ++redraws;
            else ++count[s];
        }
        // Integer division gives the whole repetitions of the weight table that fit in the slices:
        // 1024 / 68 = 15 for the first table, where a Rare symbol then owns 15 · 3 = 45 slices and
        // a MostCommon one 180.
        const uint32_t repeats = (1u << WindowDraw::kBits) / table.TotalWeight();
        for (int d = 0; d < table.SymbolCount(); ++d)
            EXPECT_EQ(uint32_t(count[d]), repeats * table.Weight(d)) << "symbol " << d;
        EXPECT_EQ(count.back(), 0) << "the last entry is never drawn";
        // The slices left after the last whole repetition draw again: 4 for total 68, 7 for total
        // 9 and 268 for total 756. Assigning them to symbols instead would tilt the odds away from
        // the weights.
        EXPECT_EQ(uint32_t(redraws), (1u << WindowDraw::kBits) % table.TotalWeight());
    }
}

TEST(WindowDraw, GivesEveryCellTheTablesDistribution) {
    // A table where a quarter of the slices draw again, so the redraw path is well exercised.
    std::vector<Frequency> f(kMaxSymbols, Frequency::MostCommon);
    f[0] = Frequency::Rare;
    f[1] = Frequency::Common;
    // Total weight is 3 + 6 + 61 · 12 = 741, which fits once into 1024 and leaves 283 slices to
    // draw again. Symbol 0 should therefore show up in a cell with probability 3/741, about 810
    // times in 200,000 windows.
    const DrawTable table = DrawTable::FromFrequencies(f);
    const WindowDraw windows(table);
    Random rng(31);
    const int n = 200'000;
    std::array<int, kFaceCount> rare{}, common{};
    int last = 0;
    Board face{};
    for (int i = 0; i < n; ++i) {
        windows.Draw(rng, face);
        // Cells are counted separately, because a fault in one of the three slices of a random
        // number would hide in a sum over the whole window.
        for (int c = 0; c < kFaceCount; ++c) {
            rare[c] += face[c] == 0;
            common[c] += face[c] == 1;
            // The last entry is watched here as well, since it could also slip in through the
            // redraw, which the walk over slice values doesn't reach.
            last += face[c] == kMaxSymbols - 1;
        }
    }
    EXPECT_EQ(last, 0);
    for (int c = 0; c < kFaceCount; ++c) {
        SCOPED_TRACE("cell " + std::to_string(c));
        for (const auto& [got, p] : {std::pair{rare[c], table.Probability(0)},
                                     std::pair{common[c], table.Probability(1)}})
            EXPECT_NEAR(got, n * p, 5 * std::sqrt(n * p * (1 - p)));
    }
}

TEST(WindowDraw, TakesThreeSeparateSlicesOfEachRandomNumberAndDrawsAgainFromTheTable) {
    // Independent cells need disjoint bits of the uniform 32-bit numbers (the table holds the
    // weights exactly, above), and a slice that draws again needs a draw of its own.
    const std::vector<Frequency> f(60, Frequency::MostCommon);  // total 708: 316 slices draw again
    const DrawTable table = DrawTable::FromFrequencies(f);
    const WindowDraw windows(table);
    // Two generators with the same seed give the same numbers. Draw uses one, and the loop below
    // spells out the expected use of the other, so the comparison pins both the cells and the
    // order in which random numbers are consumed.
    Random rng(32), twin(32);
    int redraws = 0;
    for (int spin = 0; spin < 1000; ++spin) {
        Board face{};
        windows.Draw(rng, face);
        Board expected{};
        for (int n = 0; n < kFaceCount / 3; ++n) {
            // One number serves the three cells of one reel, so a window takes five numbers plus
            // its redraws. The slices are bits 0–9, 10–19 and 20–29; the top two bits go unused.
            const uint32_t x = twin.Next();
            for (int i = 0; i < 3; ++i) {
                const int s = windows.Symbol((x >> (10 * i)) & 1023u);
                redraws += s == kNoSymbol;
                // A redraw comes from the same generator at once, before the next slice is looked
                // at. Collecting the redraws until the end of the window would give other symbols
                // for the same seed.
                expected[3 * n + i] = s != kNoSymbol ? s : table.Draw(twin);
            }
        }
        ASSERT_EQ(face, expected) << "window " << spin;
    }
    // About 15,000 · 316 / 1024 ≈ 4,600 redraws are expected, so this bound only makes sure that
    // the fallback path really ran.
    EXPECT_GT(redraws, 1000);
    // Equal next numbers show that Draw consumed exactly as many random numbers as the loop, with
    // none drawn and thrown away after the last cell.
    EXPECT_EQ(rng.Next(), twin.Next());
}

TEST(WindowDraw, FillsTheWindowWithNoSymbolFromAnEmptyTable) {
    Random rng(5);
    // The window starts out as zeros, and 0 is a valid symbol, so a cell that Draw left untouched
    // would fail the check.
    Board face{};
    WindowDraw(DrawTable::FromIcons({})).Draw(rng, face);
    for (int cell : face) EXPECT_EQ(cell, kNoSymbol);
}

// ---------------------------------------------------------------------------------------------
// Strips
// ---------------------------------------------------------------------------------------------

TEST(ReelStrips, GrowByTheDifferenceFromReelToReel) {
    std::vector<int> lengths;
    for (int r = 0; r < kReelCount; ++r) lengths.push_back(StripLength(r, 20, 5));
    EXPECT_EQ(lengths, (std::vector<int>{20, 25, 30, 35, 40}));
}

TEST(ReelStrips, StartFromTheSymbolsThatWereShowingAndShowTheirLastThreeCells) {
    // Five equal entries leave only symbols 0 to 3 drawable, so a drawn cell can't be mistaken for
    // a marker of 100 or more.
    const std::vector<Frequency> f(5, Frequency::MostCommon);
    const DrawTable table = DrawTable::FromFrequencies(f);
    Board previous{};
    for (int i = 0; i < kFaceCount; ++i) previous[i] = 100 + i;  // unmistakable markers
    Random rng(7), twin(7);

    // Eight cells leave room for the three carried over at the front and the three shown at the
    // end without overlap. Reel 2 owns board cells 6 to 8, as a board is stored reel by reel, top
    // to bottom.
    std::vector<int> strip(8);
    BuildStrip(strip, 2, table, rng, &previous);
    // Cell 0 the old bottom row, cell 2 the old top row of the same reel.
    EXPECT_EQ(strip[0], previous[3 * 2 + 2]);
    EXPECT_EQ(strip[1], previous[3 * 2 + 1]);
    EXPECT_EQ(strip[2], previous[3 * 2 + 0]);
    // Every cell is drawn, the carried-over ones too: the generator moved on by 8 draws.
    for (int i = 0; i < 8; ++i) {
        // The twin draws for cells 0 to 2 as well, although those results are overwritten by the
        // old symbols. Skipping them would shift all later cells, and a strip would then depend on
        // whether a previous window was passed.
        const int d = table.Draw(twin);
        if (i >= 3) {
            EXPECT_EQ(strip[i], d) << "cell " << i;
        }
    }
    EXPECT_EQ(rng.Next(), twin.Next());

    Board face{};
    // The strip is read backwards: its last cell becomes the top row. Together with the reversed
    // carry-over at the front, this lets the next strip begin with the picture on which the last
    // one ended.
    FaceFromStrip(strip, 2, face);
    EXPECT_EQ(face[6], strip[7]) << "top row is the last cell";
    EXPECT_EQ(face[7], strip[6]);
    EXPECT_EQ(face[8], strip[5]) << "bottom row is the third cell from the end";

    std::vector<int> first(8);
    // With no previous window there is nothing to carry over, so the first three cells keep their
    // draws too. All must be below 4, since entry 4 is the last.
    BuildStrip(first, 0, table, rng, nullptr);
    for (int cell : first) EXPECT_LT(cell, 4) << "the first build draws every cell";
}

// ---------------------------------------------------------------------------------------------
// Payline evaluation
// ---------------------------------------------------------------------------------------------

// A (normal, no pay for two), C (normal, pays two), Z (normal, pays nothing), W wild,
// S scatter, B bonus, and fillers X0 … X4 that never form a run.
enum Sym : int { A, C, Z, W, S, B, X0, X1, X2, X3, X4, SymbolCount };

// Holds a small machine with two lines, the middle row at index 0 and the top row at index 1.
// Tests change icons_, call Rebuild, lay out a board with WithMiddleRow and read the spin from
// Evaluate's return value and the single lines from results_.
class PayoutTest : public testing::Test {
protected:
    PayoutTest() {
        icons_.resize(SymbolCount);
        auto set = [&](int s, IconType t, float x2, float x3, float x4, float x5) {
            icons_[s].iconType = t;
            icons_[s].xTwo = x2;
            icons_[s].xThree = x3;
            icons_[s].xFour = x4;
            icons_[s].xFive = x5;
        };
        set(A, IconType::Normal, 0, 5, 10, 20);
        set(C, IconType::Normal, 2, 4, 8, 16);
        set(Z, IconType::Normal, 0, 0, 0, 0);
        set(W, IconType::Wild, 1, 30, 60, 100);
        set(S, IconType::Scatter, 0, 0, 0, 0);
        set(B, IconType::Bonus, 0, 0, 0, 0);
        for (int s = X0; s <= X4; ++s) set(s, IconType::Normal, 0, 1, 1, 1);
        Rebuild();
        // A line added with default rows runs through the middle of all five reels; the run cases
        // below rely on that when they expect rows of 1.
        middle_.Add({});
        LineNumbersInfo top;
        top.firstReel = top.secondReel = top.thirdReel = top.forthReel = top.fifthReel = LineSlot::Top;
        middle_.Add(top);
    }

    // The evaluation reads table_ and not icons_, so a test that changes a multiplier must call
    // this before evaluating, or the old pays still apply.
    void Rebuild() { table_ = PayTable::FromIcons(icons_); }

    // A window whose middle row is `row` (reel by reel) and whose other cells never match.
    static Board WithMiddleRow(std::array<int, 5> row) {
        Board b{};
        // The top row reads X0 X1 X2 X3 X4 and the bottom row X2 X3 X4 X0 X1, so neighbouring
        // reels never share a filler along a row, and neither row holds a run of two.
        for (int r = 0; r < kReelCount; ++r) {
            b[3 * r + 0] = X0 + r;
            b[3 * r + 1] = row[r];
            b[3 * r + 2] = X0 + (r + 2) % 5;
        }
        return b;
    }

    SpinResult Evaluate(const Board& b, EvaluationOptions options, int lineCount = 1) {
        // Both lines' results are cleared before each evaluation, even when only one line is
        // active, so nothing from an earlier call can be mistaken for a new result.
        results_.assign(2, {});
        return EvaluateSpin(table_, b, middle_, lineCount, options, results_);
    }

    std::vector<IconInfo> icons_;
    PayTable table_;
    Paylines middle_;
    std::vector<LineResult> results_;
};

// One middle row with the expected outcome: id, amount, value, winner and rows belong to the line,
// while bonusSymbols and fiveOfKind are read from the spin. The rows list is empty when no run
// pays, even if the line wins through bonus symbols.
struct RunCase {
    const char* name;
    std::array<int, 5> row;
    Rules rules;
    int id, amount;
    float value;
    bool winner;
    std::vector<int> rows;
    int bonusSymbols;
    bool fiveOfKind;
};

TEST_F(PayoutTest, WildAndBonusRunsFollowTheLineRules) {
    // Leading wilds take on the first ordinary symbol after them, and later wilds extend the run:
    // W A W B A gives A three times and pays 5. A scatter ends that search, so W W S A A stays two
    // wilds and pays their own 1. Under Cascade a bonus doesn't end it: W W B A A is judged as A,
    // but the run still stops at the bonus, and two of A pay nothing.
    const RunCase cases[] = {
        {"W W W W A is five of A", {W, W, W, W, A}, Rules::Main, A, 5, 20, true, {1, 1, 1, 1, 1}, 0, true},
        {"A W W W W is five of A", {A, W, W, W, W}, Rules::Main, A, 5, 20, true, {1, 1, 1, 1, 1}, 0, true},
        {"W W W W W pays the wild's five", {W, W, W, W, W}, Rules::Main, W, 5, 100, true, {1, 1, 1, 1, 1}, 0, true},
        {"W A W B A is three of A", {W, A, W, B, A}, Rules::Main, A, 3, 5, true, {1, 1, 1}, 0, false},
        {"W W S A A is two wilds", {W, W, S, A, A}, Rules::Main, W, 2, 1, true, {1, 1}, 0, false},
        {"A B A A A is a run of one", {A, B, A, A, A}, Rules::Main, A, 1, 0, false, {}, 0, false},
        {"a run of two pays only with xTwo", {A, A, X2, X3, X4}, Rules::Main, A, 2, 0, false, {}, 0, false},
        {"C C pays C's xTwo", {C, C, X2, X3, X4}, Rules::Main, C, 2, 2, true, {1, 1}, 0, false},
        {"a zero multiplier still wins with 0", {Z, Z, Z, X3, X4}, Rules::Main, Z, 3, 0, true, {1, 1, 1}, 0, false},
        {"five bonus symbols start the bonus, pay nothing", {B, B, B, B, B}, Rules::Main, B, 5, 0, true, {}, 5, true},
        {"three scattered bonus symbols", {B, A, B, X3, B}, Rules::Main, B, 1, 0, true, {}, 3, false},
        {"W W B A A: the bonus ends the search", {W, W, B, A, A}, Rules::Main, W, 2, 1, true, {1, 1}, 0, false},
        {"cascade passes over the bonus", {W, W, B, A, A}, Rules::Cascade, A, 2, 0, false, {}, 0, false},
        {"cascade W B A A A is A with a run of one", {W, B, A, A, A}, Rules::Cascade, A, 1, 0, false, {}, 0, false},
        {"cascade W W S A A is two wilds", {W, W, S, A, A}, Rules::Cascade, W, 2, 1, true, {1, 1}, 0, false},
        {"cascade raises no flags", {B, B, B, B, B}, Rules::Cascade, B, 5, 0, false, {}, 0, false},
        {"cascade W W W W W pays the wild's five, no five-of-a-kind", {W, W, W, W, W}, Rules::Cascade, W, 5, 100, true, {1, 1, 1, 1, 1}, 0, false},
        {"cascade A W W W W is five of A", {A, W, W, W, W}, Rules::Cascade, A, 5, 20, true, {1, 1, 1, 1, 1}, 0, false},
        {"cascade W A W B A is three of A", {W, A, W, B, A}, Rules::Cascade, A, 3, 5, true, {1, 1, 1}, 0, false},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SpinResult spin = Evaluate(WithMiddleRow(c.row), {.rules = c.rules, .betPerLine = 1});
        const LineResult& r = results_[0];
        EXPECT_EQ(r.ID, c.id);
        EXPECT_EQ(r.amount, c.amount);
        EXPECT_EQ(r.winningValue, c.value);
        EXPECT_EQ(r.winner, c.winner);
        // Only the first rowCount entries belong to this result, so the comparison stops there.
        EXPECT_EQ(std::vector<int>(r.rows.begin(), r.rows.begin() + r.rowCount), c.rows);
        EXPECT_EQ(spin.bonusSymbols, c.bonusSymbols);
        EXPECT_EQ(spin.fiveOfKind, c.fiveOfKind);
        // One active line and scatters that pay no coins make the spin total equal to this line's
        // value.
        EXPECT_EQ(spin.total, c.value);
    }
}

TEST_F(PayoutTest, ScattersAwardFreeSpinsAnywhereInTheWindow) {
    // The expected awards follow count · (count − 2): three scatters give 3 spins, four give 8 and
    // six give 24, while two give none.
    const std::pair<int, int> awards[] = {{2, 0}, {3, 3}, {4, 8}, {5, 15}, {6, 24}};
    for (const auto& [count, spins] : awards) {
        // The first five scatters fill the bottom row; the sixth goes to the top of the first
        // reel. The middle line crosses neither, so a count that followed the paylines would miss
        // them all.
        Board b = WithMiddleRow({X0, X1, X2, X3, X4});
        // Scatters on the bottom row, which no active line crosses.
        for (int i = 0; i < count; ++i) b[3 * (i % 5) + (i < 5 ? 2 : 0)] = S;
        const SpinResult spin = Evaluate(b, {});
        EXPECT_EQ(spin.scatters, count);
        EXPECT_EQ(spin.freeSpins, spins) << count << " scatters";
        EXPECT_EQ(spin.total, 0) << "scatters pay no coins";
    }
}

TEST_F(PayoutTest, BigWinNeedsMoreThanTwoHundredTimesTheBetPerLine) {
    icons_[A].xFive = 200;
    // The pay table still holds the old xFive until it is rebuilt. With 200 and a bet of 2 the
    // line pays 400, exactly on the limit, so this case tells "more than" from "at least".
    Rebuild();
    const Board five = WithMiddleRow({A, A, A, A, A});
    SpinResult spin = Evaluate(five, {.betPerLine = 2});
    EXPECT_EQ(spin.total, 400);
    EXPECT_FALSE(spin.bigWin) << "400 at a bet of 2 is exactly 200 times";
    icons_[A].xFive = 201;
    Rebuild();
    spin = Evaluate(five, {.betPerLine = 2});
    // One step up in the multiplier, 201 · 2 = 402, crosses the limit of 400.
    EXPECT_EQ(spin.total, 402);
    EXPECT_TRUE(spin.bigWin);
    EXPECT_FALSE(Evaluate(five, {.rules = Rules::Cascade, .betPerLine = 2}).bigWin)
        << "the cascade machine has no big-win test";
}

TEST_F(PayoutTest, DoublePayoutDoublesEveryLineWin) {
    // Three of A pay xThree = 5 at a bet of 1, and the boost makes that 10 under the main rules
    // only.
    const Board three = WithMiddleRow({A, A, A, X3, X4});
    EXPECT_EQ(Evaluate(three, {.betPerLine = 1}).total, 5);
    EXPECT_EQ(Evaluate(three, {.betPerLine = 1, .doublePayout = true}).total, 10);
    EXPECT_EQ(Evaluate(three, {.rules = Rules::Cascade, .betPerLine = 1, .doublePayout = true}).total, 5)
        << "the cascade machine has no boost";
}

TEST_F(PayoutTest, InactiveLinesNeverWin) {
    Board b = WithMiddleRow({X0, X1, X2, X3, X4});
    // The first cell of each reel is its top row, so this fills the top line and leaves the middle
    // line with fillers that don't pay.
    for (int r = 0; r < kReelCount; ++r) b[3 * r] = A;  // five of A on the top line (index 1)
    EXPECT_EQ(Evaluate(b, {}, 1).total, 0);
    // Raising the line count to 2 brings in the top line, and its five of A pay 20. Lines become
    // active in the order in which they were added.
    EXPECT_EQ(Evaluate(b, {}, 2).total, 20);
}

TEST_F(PayoutTest, RightPayingLinesRunFromTheFifthReelWithRowsInThatOrder) {
    Paylines v;
    LineNumbersInfo rows;
    rows.firstReel = LineSlot::Top;
    rows.secondReel = LineSlot::Middle;
    rows.thirdReel = LineSlot::Bottom;
    rows.forthReel = LineSlot::Middle;
    rows.fifthReel = LineSlot::Bottom;
    v.Add(rows);
    // From the right the line meets A, W, A and then the filler X1 on the second reel, so three of
    // A pay 5. From the left it meets X0 and X1, a run of one.
    Board b = WithMiddleRow({X0, X1, X2, X3, X4});
    b[3 * 4 + 2] = A;  // fifth reel, bottom
    b[3 * 3 + 1] = W;  // fourth reel, middle
    b[3 * 2 + 2] = A;  // third reel, bottom
    std::vector<LineResult> out(1);
    EvaluateSpin(table_, b, v, 1, {.payoutOrder = PayoutOrder::fromRight}, out);
    EXPECT_EQ(out[0].winningValue, 5);
    EXPECT_EQ(std::vector<int>(out[0].rows.begin(), out[0].rows.begin() + out[0].rowCount),
              (std::vector<int>{2, 1, 2}));
    // The same result buffer is used again, so this also checks that a losing evaluation replaces
    // the earlier win.
    EvaluateSpin(table_, b, v, 1, {.payoutOrder = PayoutOrder::fromLeft}, out);
    EXPECT_FALSE(out[0].winner) << "the same cells pay nothing from the left";
}

TEST_F(PayoutTest, TheLastLineWithThreeBonusSymbolsSetsThePicks) {
    Board b = WithMiddleRow({B, B, B, B, X4});
    b[0] = B;
    b[3] = B;
    b[6] = B;  // three on the top line
    EXPECT_EQ(Evaluate(b, {}, 2).bonusSymbols, 3) << "the top line comes after the middle line";
    EXPECT_EQ(Evaluate(b, {}, 1).bonusSymbols, 4);
}

TEST_F(PayoutTest, TheSimulatorsFastPathAgreesWithTheFullEvaluation) {
    // EvaluateSpin without per-line results skips lines that cannot win; on random windows it
    // must give the same spin result as the full evaluation.
    std::vector<Frequency> f(SymbolCount + 1, Frequency::Common);
    const DrawTable draw = DrawTable::FromFrequencies(f);
    Random rng(99);
    // Reading direction and rule set are combined in full, 20,000 windows for each of the four
    // pairs, because a shortcut for lines that can't win depends on both.
    for (PayoutOrder order : {PayoutOrder::fromLeft, PayoutOrder::fromRight})
        for (Rules rules : {Rules::Main, Rules::Cascade})
            for (int i = 0; i < 20000; ++i) {
                Board b{};
                DrawWindow(draw, rng, b);
                const EvaluationOptions o{.rules = rules, .payoutOrder = order, .betPerLine = 2.5f};
                // Passing this buffer selects the full evaluation with a result per line; leaving
                // it out below selects the shorter path. Both calls get the same board and
                // options.
                std::vector<LineResult> out(2);
                const SpinResult full = EvaluateSpin(table_, b, middle_, 2, o, out);
                const SpinResult fast = EvaluateSpin(table_, b, middle_, 2, o);
                ASSERT_EQ(full.total, fast.total);
                ASSERT_EQ(full.bonusSymbols, fast.bonusSymbols);
                ASSERT_EQ(full.fiveOfKind, fast.fiveOfKind);
                ASSERT_EQ(full.bigWin, fast.bigWin);
            }
}

// The spin result without per-line results (the simulator's) must equal the game's line by
// line evaluation on every board; compared field by field, the total to the bit.
void ExpectSameSpin(const PayTable& pays, const Board& b, const Paylines& lines, int lineCount,
                    const EvaluationOptions& o) {
    // A line count of 0 is a legal input here, so the buffer keeps at least one entry.
    std::vector<LineResult> out(size_t(std::max(lineCount, 1)));
    const SpinResult full = EvaluateSpin(pays, b, lines, lineCount, o, out);
    const SpinResult fast = EvaluateSpin(pays, b, lines, lineCount, o);
    // Built as a lambda because GoogleTest evaluates a streamed message only when the assertion
    // fails; formatting the board for each of a million passing spins would dominate the run time.
    auto board = [&] {
        std::string t;
        for (int c : b) t += std::to_string(c) + ",";
        return t + " lines " + std::to_string(lineCount) + " order " +
               std::to_string(int(o.payoutOrder)) + " rules " + std::to_string(int(o.rules)) +
               " bet " + std::to_string(o.betPerLine) + " double " + std::to_string(o.doublePayout);
    };
    ASSERT_EQ(full.total, fast.total) << board();
    ASSERT_EQ(full.scatters, fast.scatters) << board();
    ASSERT_EQ(full.freeSpins, fast.freeSpins) << board();
    ASSERT_EQ(full.bonusSymbols, fast.bonusSymbols) << board();
    ASSERT_EQ(full.fiveOfKind, fast.fiveOfKind) << board();
    ASSERT_EQ(full.bigWin, fast.bigWin) << board();
}

EvaluationOptions RandomOptions(Random& rng, float bet) {
    // A braced list is evaluated from left to right, so the three random draws happen in a fixed
    // order and a seed reproduces the same options. One spin in four uses the cascade rules.
    return {.rules = rng.Below(4) == 0 ? Rules::Cascade : Rules::Main,
            .payoutOrder = rng.Below(2) ? PayoutOrder::fromRight : PayoutOrder::fromLeft,
            .betPerLine = bet,
            .doublePayout = rng.Below(2) == 1};
}

TEST(SpinWithoutLineResults, AgreesWithTheGamesEvaluationOnAMillionPlumtideBoards) {
    const MachineConfigResult m =
        LoadMachineConfig(std::string(SUNDRAL_SOURCE_DIR) + "/assets/config/plumtide.json");
    ASSERT_TRUE(m) << m.error;
    const PayTable pays = PayTable::FromIcons(m->iconInfo);
    const Paylines lines(m->linesInfo.lineInfo);
    const WindowDraw windows(DrawTable::FromIcons(m->iconInfo));
    const int symbols = pays.SymbolCount(), all = lines.Count();
    // Takes the first wild, so the machine file must define at least one.
    const int wild = pays.SymbolsOfType(IconType::Wild)[0];
    Random rng(20240611);
    Board b{};
    for (int i = 0; i < 1'000'000; ++i) {
        // A third the game's own draw; the rest uniform over every entry (the never-drawn last
        // one too), with wilds, scatters or bonus symbols made common so that runs after
        // leading wilds, long runs and bonus lines all come up often.
        const int kind = int(rng.Below(6));
        if (kind < 2) {
            windows.Draw(rng, b);
        } else {
            // Kinds 0 and 1 took the game's draw above; 2, 3 and 4 favour the wild, the scatter
            // and the bonus, and 5 favours a random symbol.
            const int heavy = kind == 2 ? wild : kind == 3 ? kScatterSymbolIndex
                            : kind == 4 ? kBonusSymbolIndex : int(rng.Below(uint32_t(symbols)));
            // A cell is the favoured symbol one time in three and otherwise uniform, which can hit
            // the favoured one too: with twelve symbols its share is 1/3 + 1/18, about 39 percent.
            for (int& c : b) c = rng.Below(3) == 0 ? heavy : int(rng.Below(uint32_t(symbols)));
        }
        const int lineCount = rng.Below(4) == 0 ? 1 + int(rng.Below(uint32_t(all))) : all;
        // maxBet is the index of the highest bet, not a count, so the + 1 lets that bet be drawn.
        const float bet = m->betAmounts[rng.Below(uint32_t(m->maxBet + 1))];
        ExpectSameSpin(pays, b, lines, lineCount, RandomOptions(rng, bet));
        // An ASSERT inside ExpectSameSpin leaves only that helper. Without this check the loop
        // would go on and report the same fault for board after board.
        if (HasFatalFailure()) return;
    }
}

TEST(SpinWithoutLineResults, AgreesOnSixtyFourLinesSeveralWildsAndFractionalPays) {
    // Two wilds with different pays (a line opening on a wild is that wild's), two scatters,
    // pays that are not whole numbers (the float sum must keep the line order), every line
    // slot of a machine used.
    std::vector<IconInfo> icons(12);
    const float pay[][4] = {{0, 1.5f, 3.25f, 7.1f}, {0.3f, 2.2f, 4.4f, 9.9f}, {0, 0, 0, 0},
                            {0, 0.7f, 1.1f, 3.3f},  {0.1f, 5, 10, 20},        {1.7f, 25, 60, 111}};
    const IconType types[] = {IconType::Normal, IconType::Normal, IconType::Normal,
                              IconType::Normal, IconType::Wild,   IconType::Wild,
                              IconType::Scatter, IconType::Scatter, IconType::Bonus,
                              IconType::Bonus,  IconType::Normal, IconType::Normal};
    for (int s = 0; s < 12; ++s) {
        icons[s].iconType = types[s];
        // The six pay rows are used twice, so normal symbols 10 and 11 carry the same pays as
        // wilds 4 and 5. Scatters 6 and 7 and bonus symbol 9 get pays as well, which lets a path
        // that wrongly pays one of them show a different total.
        const float* x = pay[s % 6];
        icons[s].xTwo = x[0];
        icons[s].xThree = x[1];
        icons[s].xFour = x[2];
        icons[s].xFive = x[3];
    }
    const PayTable pays = PayTable::FromIcons(icons);
    Random rng(77);
    Paylines lines;
    for (int j = 0; j < kMaxPaylines + 3; ++j) {  // the last three are not taken
        LineNumbersInfo rows;
        for (LineSlot* r : {&rows.firstReel, &rows.secondReel, &rows.thirdReel, &rows.forthReel,
                            &rows.fifthReel})
            *r = LineSlot(rng.Below(3));
        lines.Add(rows);
    }
    ASSERT_EQ(lines.Count(), kMaxPaylines);
    Board b{};
    for (int i = 0; i < 200'000; ++i) {
        const int heavy = int(rng.Below(12));
        for (int& c : b) c = rng.Below(3) == 0 ? heavy : int(rng.Below(12));
        // A third of the spins draw a count from 0 to kMaxPaylines + 1, so both ends are covered:
        // no active line, and one more than the machine has.
        const int lineCount = rng.Below(3) == 0 ? int(rng.Below(kMaxPaylines + 2)) : kMaxPaylines;
        // Bets run from 0.1 to 3.0 in tenths. Most of these have no exact binary form, so adding
        // the line wins in another order can change the last bit of the total.
        ExpectSameSpin(pays, b, lines, lineCount, RandomOptions(rng, 0.1f * float(1 + rng.Below(30))));
        if (HasFatalFailure()) return;
    }
}

TEST(StoreLineResult, LeavesNoRowsOfAnEarlierSpinOnALineThatDoesNotPay) {
    LineInfo line;
    // Rows from an earlier paying spin. The new result wins through its bonus symbols alone and
    // has no run, so storing it must set the winner flag and still clear these rows, or the old
    // run would stay marked on the line.
    line.winningIconIDs = {1, 1, 1};
    LineResult bonusOnly;
    bonusOnly.winner = true;
    bonusOnly.bonusCount = 3;
    StoreLineResult(bonusOnly, line);
    EXPECT_TRUE(line.winner);
    EXPECT_TRUE(line.winningIconIDs.empty());
}

}  // namespace
}  // namespace sundral
