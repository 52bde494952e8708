// sundral-sim's vector path against the scalar evaluation the game uses, board by board, on the
// shipped machine files and on generated ones the loader accepts (several wilds, scatters and
// bonus symbols, wilds that pay for two or not, 1 to 64 lines, both pay orders, fractional pays
// and bets); and `simulate` giving the same figures on both paths for a seed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixtures/temp_folder.h"
#include "tools/sim/prepared_machine.h"
#include "tools/sim/vector_spins.h"

namespace sundral::sim {
namespace {

using Json = nlohmann::json;

// Holds the vector evaluation of spins to the results of the scalar one on the same boards.
// MachineFiles supplies the shipped and the small machine and writes generated ones to a folder;
// each is loaded, prepared for the vector path and run through both. The first test compares
// single boards, the second whole runs of spins with their tallies, and the last one runs the
// simulator program twice and compares its JSON. Seeds are fixed, so a failure comes back on the
// next run. Comparisons are exact, with no tolerance.
const std::string kPlumtide = std::string(SUNDRAL_SOURCE_DIR) + "/assets/config/plumtide.json";
const std::string kSmall = std::string(SUNDRAL_SOURCE_DIR) + "/tests/slot/rules/data/small_machine.json";

Json ReadJson(const std::string& file) {
    std::ifstream in(file);
    return Json::parse(in);
}

// The order matters: RandomMachine's type weights are matched to these names by index.
const char* const kTypes[] = {"Normal", "Bonus", "Scatter", "Wild"};
const char* const kFrequencies[] = {"MostCommon", "Common", "LessCommon", "Rare"};
const char* const kRows[] = {"Top", "Middle", "Bottom"};

// A pay: 0 often, else a multiple of 0.25 up to 60, or now and then one that is no such multiple.
float RandomPay(Random& rng) {
    if (rng.Below(3) == 0) return 0;
    // Values such as 0.73 (a draw of 6: 0.1 * 7 + 0.03) have no exact binary form, so any
    // difference in rounding between the two paths can show. Multiples of 0.25 are exact. About a
    // third of all pays are 0 and two in fifteen are of this uneven kind.
    if (rng.Below(5) == 0) return 0.1f * float(1 + rng.Below(200)) + 0.03f;
    return 0.25f * float(1 + rng.Below(240));
}

// A machine file from Plumtide's with the symbol table, the lines, the pay order and the bets
// made by `rng`: `symbols` entries, `lines` lines, types drawn with the given weights of
// normal, bonus, scatter and wild (the scatter at 8 and the bonus symbol at 9 as the loader
// wants them).
Json RandomMachine(Random& rng, int symbols, int lines, std::array<uint32_t, 4> typeWeights) {
    // Starting from the shipped file keeps all the fields that are not replaced here valid for the
    // loader.
    Json m = ReadJson(kPlumtide);
    // The first icon and line are copied as templates before the arrays holding them are emptied.
    const Json icon = m["iconInfo"][0], line = m["linesInfo"]["lineInfo"][0];
    m["iconInfo"] = Json::array();
    const uint32_t weightSum = typeWeights[0] + typeWeights[1] + typeWeights[2] + typeWeights[3];
    for (int s = 0; s < symbols; ++s) {
        Json e = icon;
        e["Name"] = "s" + std::to_string(s);
        int type = 0;
        // Picks a type by weight, taking off weights until r falls inside one. With weights 4, 1,
        // 1, 2 and r = 5: less 4 leaves 1 at Bonus, less 1 leaves 0 at Scatter, and 0 is below 1,
        // so it is Scatter. A type of weight 0 is stepped over.
        for (uint32_t r = rng.Below(weightSum); r >= typeWeights[type]; ++type) r -= typeWeights[type];
        // Entries 8 and 9 are fixed whatever was drawn, so even a machine with only normal weights
        // has a scatter and a bonus symbol, and a caller has to ask for at least 10 symbols.
        e["iconType"] = s == 8 ? "Scatter" : s == 9 ? "Bonus" : kTypes[type];
        e["frequency"] = kFrequencies[rng.Below(4)];
        // About half of the symbols, wilds included, pay nothing for two.
        e["xTwo"] = rng.Below(2) ? 0.0f : RandomPay(rng);
        e["xThree"] = RandomPay(rng);
        e["xFour"] = RandomPay(rng);
        e["xFive"] = RandomPay(rng);
        m["iconInfo"].push_back(e);
    }
    m["linesInfo"]["lineInfo"] = Json::array();
    for (int j = 0; j < lines; ++j) {
        Json l = line;
        for (const char* reel : {"firstReel", "secondReel", "thirdReel", "forthReel", "fifthReel"})
            l["LineNumbers"][reel] = kRows[rng.Below(3)];
        m["linesInfo"]["lineInfo"].push_back(l);
    }
    m["payoutOrder"] = rng.Below(2) ? "fromLeft" : "fromRight";
    // maxBet is the last index into these four bets. The first three are exact in binary; the
    // fourth is a multiple of 0.1 and mostly is not.
    m["betAmounts"] = {0.5f, 1.25f, 3, 0.1f * float(1 + rng.Below(100))};
    m["maxBet"] = 3;
    return m;
}

struct MachineFile {
    std::string label;
    std::string path;
};

// The shipped machine, the small test machine and generated ones, written to `folder`.
std::vector<MachineFile> MachineFiles(const TempFolder& folder) {
    std::vector<MachineFile> files = {{"Plumtide", kPlumtide}, {"small test machine", kSmall}};
    // One generator makes all the machines in turn, so adding a machine or a draw in the middle
    // changes every machine after it.
    Random rng(515);
    std::vector<std::pair<std::string, Json>> made;
    Json right = ReadJson(kPlumtide);
    right["payoutOrder"] = "fromRight";
    made.emplace_back("Plumtide paying from the right", right);
    made.emplace_back("no wild, 33 lines", RandomMachine(rng, 12, 33, {6, 0, 0, 0}));
    made.emplace_back("64 symbols, 64 lines, many wilds, scatters and bonus symbols",
                      RandomMachine(rng, 64, 64, {4, 1, 1, 2}));
    made.emplace_back("wilds everywhere, 32 lines", RandomMachine(rng, 11, 32, {1, 0, 0, 3}));
    made.emplace_back("one line", RandomMachine(rng, 16, 1, {5, 1, 1, 1}));
    for (int i = 0; i < 8; ++i) {
        // From 11 to 64 symbols, which always covers the fixed entries 8 and 9, and from 1 to 64
        // lines.
        const int symbols = 11 + int(rng.Below(54)), lines = 1 + int(rng.Below(64));
        made.emplace_back("random machine " + std::to_string(i) + " (" + std::to_string(symbols) +
                              " symbols, " + std::to_string(lines) + " lines)",
                          RandomMachine(rng, symbols, lines, {8, 1, 1, 2}));
    }
    for (size_t i = 0; i < made.size(); ++i) {
        const std::string path = (folder / ("machine" + std::to_string(i) + ".json")).string();
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before anything loads it.
        std::ofstream(path) << made[i].second.dump(1);
        files.push_back({made[i].first, path});
    }
    return files;
}

std::string BoardText(const Board& b) {
    std::string t;
    for (int c : b) t += std::to_string(c) + ",";
    return t;
}

testing::AssertionResult SameSpin(const SpinResult& scalar, const SpinResult& vector) {
    // Totals are compared with == on purpose: the vector path has to give the same number, not a
    // near one.
    if (scalar.total == vector.total && scalar.scatters == vector.scatters &&
        scalar.freeSpins == vector.freeSpins && scalar.bonusSymbols == vector.bonusSymbols &&
        scalar.fiveOfKind == vector.fiveOfKind && scalar.bigWin == vector.bigWin)
        return testing::AssertionSuccess();
    auto text = [](const SpinResult& s) {
        return fmt::format("total {} scatters {} free spins {} bonus {} five {} big {}", s.total,
                           s.scatters, s.freeSpins, s.bonusSymbols, s.fiveOfKind, s.bigWin);
    };
    return testing::AssertionFailure() << "scalar " << text(scalar) << "\nvector " << text(vector);
}

class VectorSpinsTest : public testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so no vector code is executed on a
        // processor without AVX2.
        if (!VectorSpins::CpuSupported()) GTEST_SKIP() << "this processor has no AVX2";
    }
};

TEST_F(VectorSpinsTest, DrawsAndEvaluatesEveryBoardAsTheScalarPathOnEveryMachineFile) {
    TempFolder folder;
    Random rng(2026);
    for (const MachineFile& file : MachineFiles(folder)) {
        SCOPED_TRACE(file.label);
        const auto m = LoadPreparedMachine(file.path);
        ASSERT_TRUE(m) << "the loader refused " << file.path;
        const int all = m->lines.Count(), symbols = m->pays.SymbolCount();
        // All lines, a single one and a random number of them; machines with more than 32 lines
        // are also tried on both sides of that mark, at 32 and 33.
        std::vector<int> lineCounts = {all, 1, 1 + int(rng.Below(uint32_t(all)))};
        if (all > 32) lineCounts.insert(lineCounts.end(), {32, 33});
        for (int lineCount : lineCounts)
            for (PayoutOrder order : {m->config.payoutOrder, PayoutOrder(1 - int(m->config.payoutOrder))}) {
                // Both pay orders are run, whichever the file names: 1 minus the order swaps the
                // values 0 and 1. Bet and doubling are drawn anew for each setting.
                const EvaluationOptions options{
                    .rules = Rules::Main,
                    .payoutOrder = order,
                    .betPerLine = m->config.betAmounts[rng.Below(uint32_t(m->config.maxBet + 1))],
                    .doublePayout = rng.Below(2) == 1};
                const std::string setting = fmt::format("{} lines, order {}, bet {}, double {}", lineCount,
                                                        int(order), options.betPerLine, options.doublePayout);
                SCOPED_TRACE(setting);
                const auto vector = VectorSpins::Prepare(*m, lineCount, options);
                ASSERT_TRUE(vector);
                std::vector<LineResult> perLine(static_cast<size_t>(lineCount));
                Board b{}, drawn{};
                for (int i = 0; i < 6000; ++i) {
                    // A third the game's draw, taken from twin generators; the rest uniform over
                    // every entry (the never-drawn last one too), half of them with one symbol
                    // made common so that wild runs, long runs and bonus lines come up often.
                    const int kind = i % 3;
                    if (kind == 0) {
                        // The copy is taken before the draw, so both paths start from the same
                        // generator state.
                        Random twin = rng;
                        m->windows.Draw(rng, b);
                        vector->Draw(twin, drawn);
                        ASSERT_EQ(b, drawn) << "draw " << i;
                        // Equal boards are not enough: a path that took more or fewer numbers
                        // would drift off on the next spin. Comparing the next value of both
                        // generators shows that at once.
                        ASSERT_EQ(rng.Next(), twin.Next()) << "the draws took different numbers";
                    } else {
                        // For kind 2 each cell has an even chance of being this symbol, and may
                        // still hit it in the uniform draw. For kind 1 the coin is not tossed and
                        // all cells are uniform.
                        const int heavy = int(rng.Below(uint32_t(symbols)));
                        for (int& c : b)
                            c = kind == 2 && rng.Below(2) ? heavy : int(rng.Below(uint32_t(symbols)));
                    }
                    const SpinResult v = vector->Evaluate(b);
                    ASSERT_TRUE(SameSpin(EvaluateSpin(m->pays, b, m->lines, lineCount, options), v))
                        << "board " << BoardText(b);
                    // The scalar evaluation is also run with a buffer for the results of each
                    // line, which must not change the spin's result.
                    ASSERT_TRUE(SameSpin(EvaluateSpin(m->pays, b, m->lines, lineCount, options, perLine), v))
                        << "board " << BoardText(b) << " (per-line evaluation)";
                }
            }
    }
}

TEST_F(VectorSpinsTest, PlaysTheScalarLoopsSpinsAndTalliesToTheBit) {
    TempFolder folder;
    for (const MachineFile& file : MachineFiles(folder)) {
        SCOPED_TRACE(file.label);
        const auto m = LoadPreparedMachine(file.path);
        ASSERT_TRUE(m);
        const int lineCount = m->lines.Count();
        const EvaluationOptions options{.rules = Rules::Main,
                                        .payoutOrder = m->config.payoutOrder,
                                        .betPerLine = m->config.betAmounts[1]};
        const auto vector = VectorSpins::Prepare(*m, lineCount, options);
        ASSERT_TRUE(vector);
        // Two generators built alike, one for each path, so both should play the same 20000 spins.
        Random scalarRng(31, 4), vectorRng(31, 4);
        Tally scalar, vectorTally;
        ChunkWins scalarWins, vectorWins;
        Board face{};
        for (int i = 0; i < 20000; ++i) {
            m->windows.Draw(scalarRng, face);
            CountSpin(EvaluateSpin(m->pays, face, m->lines, lineCount, options), scalar, scalarWins);
        }
        // The spins are split into 12345 and 7655, so the second call has to carry on from the
        // generator and the tallies as the first left them. Both counts are odd and so no multiple
        // of a vector width.
        vector->Play(vectorRng, 12345, vectorTally, vectorWins);
        vector->Play(vectorRng, 20000 - 12345, vectorTally, vectorWins);
        EXPECT_EQ(scalarWins.win, vectorWins.win);
        EXPECT_EQ(scalarWins.winSq, vectorWins.winSq);
        EXPECT_EQ(scalar.hits, vectorTally.hits);
        EXPECT_EQ(scalar.freeSpinTriggers, vectorTally.freeSpinTriggers);
        EXPECT_EQ(scalar.bonusTriggers, vectorTally.bonusTriggers);
        EXPECT_EQ(scalar.fiveOfKinds, vectorTally.fiveOfKinds);
        EXPECT_EQ(scalar.bigWins, vectorTally.bigWins);
        EXPECT_EQ(scalar.sumFreeSpins, vectorTally.sumFreeSpins);
        EXPECT_EQ(scalar.sumFreeSpinsSq, vectorTally.sumFreeSpinsSq);
        // Equal next values show that both paths used up the same amount of randomness over the
        // whole run.
        EXPECT_EQ(scalarRng.Next(), vectorRng.Next()) << "the generators ended apart";
    }
}

TEST(VectorSpins, TakesOnlyTheReelMachinesRules) {
    const auto m = LoadPreparedMachine(kPlumtide);
    ASSERT_TRUE(m);
    EXPECT_TRUE(VectorSpins::Prepare(*m, 20, {.rules = Rules::Main}));
    // A refusal is an empty result, so a caller has to test what Prepare returns before using it.
    EXPECT_FALSE(VectorSpins::Prepare(*m, 20, {.rules = Rules::Cascade}))
        << "the cascade's rule passes over bonus symbols; the vector path does not";
}

// Runs sundral-sim with `args` and returns its standard output (empty when it failed).
std::string Sim(const std::string& args) {
    // The command goes through a shell; the quotes keep a program path with spaces in one piece.
    const std::string cmd = std::string("'") + SUNDRAL_SIM_PATH + "' " + args;
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    // pclose waits for the program and returns its wait status. Output from a run that failed or
    // was killed is dropped, so a partial result is not taken for a real one.
    const int status = pclose(p);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : std::string();
}

TEST(SimulateCommand, GivesTheSameFiguresOnBothPathsForASeed) {
    // The runs differ in thread count, lines, bet step and machine, but both paths get identical
    // arguments, so seed and threads match within each pair.
    const std::string runs[] = {
        "--machine '" + kPlumtide + "' --spins 1500000 --seed 9 --threads 3",
        "--machine '" + kPlumtide + "' --spins 400000 --seed 10 --threads 2 --lines 7 --bet-step 4",
        "--machine '" + kSmall + "' --spins 400000 --seed 11 --threads 1 --lines 2",
    };
    for (const std::string& run : runs) {
        SCOPED_TRACE(run);
        const std::string vectorOut = Sim("simulate --json " + run);
        const std::string scalarOut = Sim("simulate --json --no-vector " + run);
        ASSERT_FALSE(vectorOut.empty());
        ASSERT_FALSE(scalarOut.empty());
        Json vector = Json::parse(vectorOut), scalar = Json::parse(scalarOut);
        EXPECT_EQ(scalar["path"], "scalar");
        // Without AVX2 the program falls back to the scalar path even when not told to, and the
        // comparison below is then scalar against scalar.
        EXPECT_EQ(vector["path"], VectorSpins::CpuSupported() ? "avx2" : "scalar");
        // Only the path's name and the timings may differ. They are erased through pointers, so
        // the two documents themselves are changed, and everything left has to be equal.
        for (Json* j : {&vector, &scalar})
            for (const char* timing : {"path", "seconds", "spinsPerSecond"}) j->erase(timing);
        EXPECT_EQ(vector, scalar);
    }
}

}  // namespace
}  // namespace sundral::sim
