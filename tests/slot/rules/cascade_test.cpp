// The cascade machine's rules: which cells a winning step explodes, the refill shift of a
// column as a table, whole cascades, and its machine file with the faults it refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "slot/rules/cascade.h"
#include "slot/rules/cascade_config.h"

namespace sundral {
namespace {

// Built from the source directory, so the tests find the machine file whatever folder they are run
// from.
const std::string kCascadeFile = std::string(SUNDRAL_SOURCE_DIR) + "/assets/config/cascade.json";

// The table covers the kinds of gap a column can have: none, one at each height, two with a
// survivor between them, and the whole column.
TEST(CascadeRefill, EachColumnKeepsItsSymbolsInOrderAndRefillsFromTheTop) {
    // Marks a cell that no old symbol falls into and that has to be drawn anew.
    constexpr int N = ColumnRefill::kNewSymbol;
    struct Case {
        const char* what;
        uint32_t explodedCells;  // bit s for cell s, 0 the bottom
        // For each cell from the bottom up, the old cell its symbol comes from. With the middle
        // exploded, cell 0 keeps its own, cell 1 takes what was in cell 2, and cell 2 is new.
        std::array<int, 3> from;
        int newSymbols;
    };
    const Case cases[] = {
        {"nothing exploded", 0b000, {0, 1, 2}, 0},
        {"the middle cell: the top drops one cell", 0b010, {0, 2, N}, 1},
        {"the bottom cell alone", 0b001, {1, 2, N}, 1},
        {"the top cell alone", 0b100, {0, 1, N}, 1},
        {"bottom and top", 0b101, {1, N, N}, 2},
        {"all three cells", 0b111, {N, N, N}, 3},
    };
    for (const Case& c : cases) {
        const ColumnRefill r = RefillColumn(c.explodedCells);
        EXPECT_EQ(r.from, c.from) << c.what;
        EXPECT_EQ(r.newSymbols, c.newSymbols) << c.what;
    }
}

TEST(CascadeRefill, ABoardRefillsColumnByColumnFromTheBottomWithNewSymbolsOnTop) {
    // Face 3·c + k, k 0 top. A middle-row run of three over columns 0 to 2, and all of column 4.
    Board face{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    // Bits 1, 4 and 7 are the middle cells of columns 0 to 2, and 7 shifted by 12 sets bits 12 to
    // 14, all of column 4. Cells here count from the top of a column, the opposite of the table in
    // the test above.
    const uint32_t exploded = (1u << 1) | (1u << 4) | (1u << 7) | (7u << 12);
    // Numbers from 100 up cannot be mistaken for the old faces 0 to 14, and they record the order
    // of the draws. Column 4 receives 103 at its bottom and 105 at its top.
    int next = 100;
    RefillBoard(face, exploded, [&] { return next++; });
    EXPECT_EQ(face, (Board{100, 0, 2, 101, 3, 5, 102, 6, 8, 9, 10, 11, 105, 104, 103}))
        << "columns 0-2: the top drops to the middle and a new one tops it; column 4 refilled bottom first";
}

TEST(CascadeRefill, ExplodingCellsAreThePayingRunsOfEveryWinningLineFromTheirSide) {
    // The row at place i belongs to the i-th column from the paying side. Rows 1, 1, 1 from the
    // left are cells 1, 4 and 7; from the right they are 13, 10 and 7.
    LineResult middleThree{.winner = true, .pays = true, .rows = {1, 1, 1}, .rowCount = 3};
    LineResult topTwo{.winner = true, .pays = true, .rows = {0, 0}, .rowCount = 2};
    // Its rows are filled in but it is not marked as a winner, so none of its cells may appear in
    // either result.
    LineResult losing{.rows = {2, 2, 2}, .rowCount = 3};
    const std::array<LineResult, 3> lines{middleThree, topTwo, losing};
    EXPECT_EQ(ExplodingCells(lines, PayoutOrder::fromLeft), (1u << 1) | (1u << 4) | (1u << 7) | (1u << 0) | (1u << 3));
    EXPECT_EQ(ExplodingCells(lines, PayoutOrder::fromRight), (1u << 13) | (1u << 10) | (1u << 7) | (1u << 12) | (1u << 9))
        << "a line paying from the right runs from column 4";
}

// A machine's settings together with the tables made from them. The tables are built once and do
// not follow later changes to the settings, so whoever edits the symbols has to build pays and
// draw again.
struct Machine {
    CascadeConfig config;
    PayTable pays;
    DrawTable draw;
    Paylines lines;
};

// Loads the machine file the game ships with, so the tests below check its real symbols and lines
// and can fail when that file is edited.
Machine ShippedMachine() {
    CascadeConfigResult loaded = LoadCascadeConfig(kCascadeFile);
    EXPECT_TRUE(loaded) << loaded.error;
    Machine m{*loaded.config, {}, {}, {}};
    m.pays = PayTable::FromIcons(m.config.iconInfo);
    m.draw = DrawTable::FromIcons(m.config.iconInfo);
    m.lines = Paylines(m.config.linesInfo.lineInfo);
    return m;
}

// Checks properties that hold for every board instead of fixed results. The seed is fixed, so the
// same 2000 boards come up on each run.
TEST(CascadePlay, ACascadeGoesOnWhileABoardWinsAndCreditsEveryStep) {
    Machine m = ShippedMachine();
    const EvaluationOptions options{.rules = Rules::Cascade, .betPerLine = 1};
    Random rng(7);
    int longer = 0;
    for (int n = 0; n < 2000; ++n) {
        Board face{};
        DrawWindow(m.draw, rng, face);
        // PlayCascade changes the board in place, so the starting window is copied first.
        // Afterwards the same variable holds the final board, which must not win.
        const Board start = face;
        const SpinResult first = EvaluateSpin(m.pays, start, m.lines, 20, options);
        const CascadeOutcome c = PlayCascade(m.pays, m.draw, m.lines, 20, options, rng, face);
        EXPECT_EQ(c.steps > 0, first.total > 0) << "a cascade starts exactly when the board wins";
        EXPECT_GE(c.total, first.total);
        EXPECT_EQ(EvaluateSpin(m.pays, face, m.lines, 20, options).total, 0) << "it ends on a board without a win";
        longer += c.steps > 1;
    }
    // Guards the loop itself: if hardly any cascade went past one step, the checks above would say
    // little about refilled boards.
    EXPECT_GT(longer, 50) << "some cascades win more than once";

    // A table whose only drawable symbol wins every board ends at the step cap.
    Machine one = m;
    one.config.iconInfo = {m.config.iconInfo[0], m.config.iconInfo[9]};
    // The symbol list was cut down after the copy, so the pay and draw tables are made again from
    // it. The lines are unchanged and stay.
    one.pays = PayTable::FromIcons(one.config.iconInfo);
    one.draw = DrawTable::FromIcons(one.config.iconInfo);
    Board face{};
    DrawWindow(one.draw, rng, face);
    // Every refill brings the same winning symbol, so no losing board can end this cascade.
    // Without the cap the call would never return.
    const CascadeOutcome capped = PlayCascade(one.pays, one.draw, one.lines, 20, options, rng, face);
    EXPECT_TRUE(capped.capped);
    EXPECT_EQ(capped.steps, kMaxCascadeSteps);
}

TEST(CascadeConfigFile, TheShippedMachineHasNineDrawableSymbolsAWildAScatterAndTwentyLines) {
    Machine m = ShippedMachine();
    ASSERT_EQ(m.config.iconInfo.size(), 10u);
    int wilds = 0, scatters = 0;
    for (const IconInfo& icon : m.config.iconInfo) {
        wilds += icon.iconType == IconType::Wild;
        scatters += icon.iconType == IconType::Scatter;
    }
    EXPECT_EQ(wilds, 1);
    EXPECT_EQ(scatters, 1);
    EXPECT_EQ(m.config.LineCount(), 20);
    EXPECT_EQ(m.config.betAmounts, DefaultCascadeBetAmounts());
    // The highest step is an index, not an amount: 17 is the last of the 18 default steps.
    EXPECT_EQ(m.config.maxBet, 17);
    // The first line is the middle row: cell 3·c + 1 for columns 0 to 4.
    EXPECT_EQ(m.config.linesInfo.lineInfo[0].lineNumbers, (std::array<int, 5>{1, 4, 7, 10, 13}));
}

// Returns the whole file as text. A file that cannot be opened gives an empty string, on which the
// caller's json::parse then throws.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each case starts from the valid file and spoils one thing, so the error can be traced to that
// change. Both the place and the wording are checked, since a refusal for some other reason would
// otherwise pass.
TEST(CascadeConfigFile, RefusesWhatTheCascadeCannotPlayWithOneMessageNamingTheField) {
    using nlohmann::json;
    const json good = json::parse(ReadFile(kCascadeFile));
    struct Broken {
        const char* what;
        std::function<void(json&)> breakIt;
        // The path of the field in the file, with list positions as numbers: /iconInfo/2/xThree is
        // the third symbol's payout for three.
        const char* field;
        const char* fault;
    };
    const Broken cases[] = {
        {"one symbol", [](json& j) { j["iconInfo"] = json::array({j["iconInfo"][0]}); }, "/iconInfo", "needs 2 to 64"},
        {"maxBet past the table", [](json& j) { j["maxBet"] = 18; }, "/maxBet", "must index betAmounts (3 to 17"},
        {"maxBet below the starting step", [](json& j) { j["maxBet"] = 2; }, "/maxBet", "starts at step 3"},
        {"a short bet table", [](json& j) { j["betAmounts"] = {1, 2, 3}; j["maxBet"] = 2; }, "/maxBet", "3 to 2"},
        {"14 elbows", [](json& j) { j["elbowPositions"].erase(14); }, "/elbowPositions", "needs 15 anchors"},
        {"an elbow of three numbers", [](json& j) { j["elbowPositions"][3] = {1, 2, 3}; }, "/elbowPositions/3",
         "array of 2 numbers"},
        {"a normal symbol paying 0 for three", [](json& j) { j["iconInfo"][2]["xThree"] = 0; }, "/iconInfo/2/xThree",
         "must be above 0"},
        {"a wild paying 0 for five", [](json& j) { j["iconInfo"][7]["xFive"] = 0; }, "/iconInfo/7/xFive",
         "\"Wild\" symbol"},
        {"a misspelt field", [](json& j) { j["elbowPosition"] = j["elbowPositions"]; }, "/elbowPosition", "is not a field"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for every case, so that one case's damage does not reach the next.
        json broken = good;
        c.breakIt(broken);
        const CascadeConfigResult r = ParseCascadeConfig(broken.dump(), "cascade.json");
        ASSERT_FALSE(r);
        // The closing colon makes the path match in full. Without it /elbowPosition would also be
        // found in a message about /elbowPositions.
        EXPECT_NE(r.error.find(std::string("cascade.json:") + c.field + ":"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.fault), std::string::npos) << r.error;
    }
    json scatterAtZero = good;
    // The same edit is refused for a normal symbol in the table above, so this shows that the rule
    // depends on the symbol's type.
    scatterAtZero["iconInfo"][8]["xThree"] = 0;
    EXPECT_TRUE(ParseCascadeConfig(scatterAtZero.dump(), "cascade.json")) << "a scatter pays nothing anyway";
    json noBets = good;
    // The bet table may be left out, unlike one that is present but too short. The file's highest
    // step of 17 still fits, as the defaults run from 0 to 17.
    noBets.erase("betAmounts");
    const CascadeConfigResult defaults = ParseCascadeConfig(noBets.dump(), "cascade.json");
    ASSERT_TRUE(defaults) << defaults.error;
    EXPECT_EQ(defaults->betAmounts.size(), 18u) << "the 18 default steps";
}

}  // namespace
}  // namespace sundral
