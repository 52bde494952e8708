// sundral-sim run as a program: the evaluate JSON, exit status 2 on bad input, and simulated
// figures that agree with the exact ones on a small machine.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace {

// Built from the source directory set at compile time, so the tests do not depend on the directory
// they are started in.
const std::string kSmall = std::string(SUNDRAL_SOURCE_DIR) + "/tests/slot/rules/data/small_machine.json";

// A status of -1 means that the program could not be started or did not exit normally, which no
// test here expects.
struct SimRun {
    int status = -1;
    std::string out, err;
};

// Runs sundral-sim with `args` (paths here never hold quotes), capturing both streams.
SimRun Sim(const std::string& args) {
    // One file per call and process: ctest runs the tests of this file in parallel.
    static int calls = 0;
    // The process id keeps test processes running side by side apart, and the counter keeps apart
    // the calls made within one process.
    const std::string errFile = testing::TempDir() + "sundral_sim_stderr_" + std::to_string(getpid()) + "_" +
                                std::to_string(++calls) + ".txt";
    // popen hands back a single stream, so standard output comes through the pipe and standard
    // error goes to the file. The arguments are inserted unquoted for the shell to split; a case
    // that needs a blank inside one argument brings its own single quotes.
    const std::string cmd = std::string("'") + SUNDRAL_SIM_PATH + "' " + args + " 2>'" + errFile + "'";
    SimRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // pclose waits for the program to end, so the error file is complete before it is read below.
    // It returns a wait status, not the exit code: a program ended by a signal has no exit code
    // and is reported as -1.
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (FILE* e = fopen(errFile.c_str(), "r")) {
        while ((n = fread(buf, 1, sizeof buf, e)) > 0) r.err.append(buf, n);
        fclose(e);
    }
    std::remove(errFile.c_str());
    return r;
}

std::string Machine() { return "--machine '" + kSmall + "'"; }

// The board is listed reel by reel, three cells from top to bottom: 9,0,8 is reel 0 and 1,0,3 is
// reel 1. Every second cell of a triple therefore forms the middle row, 0,0,7,1,6, where the wild
// 7 completes three of symbol 0 and the 1 on reel 3 ends the run.
TEST(SimCli, EvaluatePrintsOneLineEntryPerActiveLineAndTheSpinFigures) {
    // Middle row a a (wild) b g: three of a; bonus symbols on the top row of reels 0, 2, 4 (the V line
    // crosses only reel 0's and 4's top cells); three scatters on the bottom row.
    const SimRun r = Sim("evaluate " + Machine() +
                      " --board 9,0,8,1,0,3,9,7,8,2,1,4,9,6,8 --bet-step 1");
    // Checked before parsing, because parse throws on empty output and the program's own message
    // would then be missing from the failure.
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j["lines"].size(), 3u);
    // The rows hold one entry for each reel of the winning run, so three of a kind gives three
    // entries and not five.
    EXPECT_EQ(j["lines"][0], nlohmann::json::parse(R"({"index":0,"winner":true,"value":4,"rows":[1,1,1]})"));
    EXPECT_EQ(j["lines"][1], nlohmann::json::parse(R"({"index":1,"winner":true,"value":0,"rows":[]})"))
        << "three bonus symbols make the top line a winner that pays nothing";
    EXPECT_EQ(j["lines"][2]["rows"], nlohmann::json::array());
    EXPECT_EQ(j["total"], 4) << "a's xThree of 2 at a bet of 2 per line";
    EXPECT_EQ(j["scatters"], 3);
    EXPECT_EQ(j["freeSpins"], 3);
    EXPECT_EQ(j["bonusSymbols"], 3);
    EXPECT_EQ(j["fiveOfKind"], false);
    EXPECT_EQ(j["bigWin"], false);

    const SimRun doubled = Sim("evaluate " + Machine() + " --board 9,0,8,1,0,3,9,7,8,2,1,4,9,6,8 --bet-step 1 --double --lines 1");
    ASSERT_EQ(doubled.status, 0) << doubled.err;
    const auto d = nlohmann::json::parse(doubled.out);
    EXPECT_EQ(d["lines"].size(), 1u);
    EXPECT_EQ(d["total"], 8);
    EXPECT_EQ(d["bonusSymbols"], 0) << "the top line is not active";
}

TEST(SimCli, BadInputExitsWithStatusTwoAndOneMessage) {
    // Fifteen valid cells, so in the cases that append this board only the other option can be at
    // fault.
    const std::string board = " --board 0,1,2,3,4,5,6,7,0,1,2,3,4,5,6";
    // Each case should break a single thing, otherwise the refusal could come from a different
    // check than the one it names. The machine has three lines, so 4 is one too many, and
    // 9223372036854775808 is one more than a signed 64-bit integer holds. The minus zero, leading
    // zero and leading blank cells guard against a lenient number parser, which would accept them
    // all.
    const std::pair<const char*, std::string> cases[] = {
        {"fourteen cells", "evaluate " + Machine() + " --board 0,1,2,3,4,5,6,7,0,1,2,3,4,5"},
        {"index outside the table", "evaluate " + Machine() + " --board 0,1,2,3,4,5,6,7,0,1,2,3,4,5,12"},
        {"cell not a number", "evaluate " + Machine() + " --board 0,1,2,3,4,5,x,7,0,1,2,3,4,5,6"},
        {"empty cell", "evaluate " + Machine() + " --board 0,1,,3,4,5,6,7,0,1,2,3,4,5,6"},
        {"minus zero cell", "evaluate " + Machine() + " --board 0,1,-0,3,4,5,6,7,0,1,2,3,4,5,6"},
        {"leading zero cell", "evaluate " + Machine() + " --board 0,1,02,3,4,5,6,7,0,1,2,3,4,5,6"},
        {"bet step out of range", "evaluate " + Machine() + board + " --bet-step 3"},
        {"no lines", "evaluate " + Machine() + board + " --lines 0"},
        {"too many lines", "exact " + Machine() + " --lines 4"},
        {"unknown rules", "evaluate " + Machine() + board + " --rules other"},
        {"unreadable machine", "evaluate --machine /nonexistent/machine.json" + board},
        {"no spins", "simulate " + Machine() + " --spins 0"},
        {"negative spins", "simulate " + Machine() + " --spins -1"},
        {"spins past 2^63", "simulate " + Machine() + " --spins 9223372036854775808"},
        {"no threads", "simulate " + Machine() + " --spins 10 --threads 0"},
        {"negative seed", "simulate " + Machine() + " --spins 10 --seed -1"},
        {"leading blank in the board", "evaluate " + Machine() + " --board ' 0,1,2,3,4,5,6,7,0,1,2,3,4,5,6'"},
        {"no command", ""},
    };
    for (const auto& [what, args] : cases) {
        SCOPED_TRACE(what);
        const SimRun r = Sim(args);
        EXPECT_EQ(r.status, 2);
        // Refused input must leave standard output empty, so a caller that reads the JSON does not
        // get a partial result.
        EXPECT_TRUE(r.out.empty()) << r.out;
        ASSERT_FALSE(r.err.empty());
        // one message; a refused command line adds the GNU pointer to the help
        const size_t end = r.err.find('\n');
        // A message without a newline fails as well: find then returns npos, npos + 1 wraps to 0,
        // and the rest is the whole message instead of an empty string.
        const std::string rest = r.err.substr(end + 1);
        EXPECT_TRUE(rest.empty() || rest == "Try 'sundral-sim --help' for more information.\n") << "one message: " << r.err;
    }
}

TEST(SimCli, SimulatedFiguresAgreeWithTheExactOnesAndRepeatForASeed) {
    const SimRun exact = Sim("exact " + Machine() + " --json");
    ASSERT_EQ(exact.status, 0) << exact.err;
    // A 95% interval misses the true value in about one run out of twenty, so the fixed seed and
    // thread count are what keep this check from failing at random. A change to the order in which
    // random numbers are drawn gives a new sample, and an interval may then miss by chance alone.
    const SimRun sim = Sim("simulate " + Machine() + " --spins 3000000 --seed 11 --threads 3 --json");
    ASSERT_EQ(sim.status, 0) << sim.err;
    const auto e = nlohmann::json::parse(exact.out);
    const auto s = nlohmann::json::parse(sim.out);
    EXPECT_EQ(s["spins"], 3000000);
    EXPECT_EQ(s["threads"], 3);
    // The two commands use different keys for the same figure. The return to player is compared
    // with the win of one line: the lines have equal bets, so winning 3x on a stake of three line
    // bets is the same ratio as x on one.
    const std::pair<const char*, const char*> pairs[] = {
        {"rtp", "expectedLineWinPerLine"},
        {"freeSpinTrigger", "pScatter3Plus"},
        {"freeSpinsPerSpin", "expectedFreeSpinsPerSpin"},
        {"bonusTrigger", "pBonusTrigger"},
    };
    for (const auto& [simKey, exactKey] : pairs) {
        const double x = e[exactKey];
        const double lo = s[simKey]["ci95"][0], hi = s[simKey]["ci95"][1];
        EXPECT_LE(lo, x) << simKey << " vs " << exactKey;
        EXPECT_GE(hi, x) << simKey << " vs " << exactKey;
    }
    // Expected values add up even though the lines share cells, so the machine's three lines give
    // exactly three times the figure of one.
    EXPECT_DOUBLE_EQ(double(e["expectedLineWinPerSpin"]), 3 * double(e["expectedLineWinPerLine"]));

    const SimRun again = Sim("simulate " + Machine() + " --spins 3000000 --seed 11 --threads 3 --json");
    const auto a = nlohmann::json::parse(again.out);
    // The JSON values are compared as a whole, so for a figure such as rtp the interval has to
    // repeat along with the estimate.
    for (const char* key : {"rtp", "hitFrequency", "fiveOfKind", "bigWin"})
        EXPECT_EQ(a[key], s[key]) << key << " must repeat for the same seed and threads";
}

// This is the configuration under assets, not a test fixture, so changing its symbols, lines or
// pays can change the numbers expected by the two cascade tests.
const std::string kCascade = "--machine '" + std::string(SUNDRAL_SOURCE_DIR) + "/assets/config/cascade.json'";

// Read column by column, the board starts 8,0,2 then 2,0,4 then 8,0,5. The middle row is
// 0,0,0,3,4, so the run of rubies ends at column 3, and the three 8s on top stand in columns 0, 2
// and 3.
TEST(SimCli, TheCascadeRulesEvaluateACascadeFileAndRefuseTheBoost) {
    // Ruby along the middle row of columns 0 to 2, three comets (the scatter) on the top row.
    const SimRun r = Sim("evaluate --rules cascade " + kCascade + " --board 8,0,2,2,0,4,8,0,5,8,3,3,4,4,4 --bet-step 3");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j["lines"].size(), 20u);
    EXPECT_EQ(j["lines"][0], nlohmann::json::parse(R"({"index":0,"winner":true,"value":6,"rows":[1,1,1]})"));
    EXPECT_EQ(j["total"], 6);
    EXPECT_EQ(j["freeSpins"], 3);
    EXPECT_EQ(j["bonusSymbols"], 0);
    EXPECT_EQ(j["fiveOfKind"], false);
    EXPECT_EQ(j["bigWin"], false);

    const SimRun boost = Sim("evaluate --rules cascade " + kCascade + " --board 8,0,2,2,0,4,8,0,5,8,3,3,4,4,4 --double");
    EXPECT_EQ(boost.status, 2);
    // The message has to name the refused option, so that an exit with status 2 for some other
    // reason does not pass.
    EXPECT_NE(boost.err.find("--double"), std::string::npos) << boost.err;
    // The board itself is well formed, which leaves the machine file as the only reason to refuse.
    const SimRun reelFile = Sim("evaluate --rules cascade " + Machine() + " --board 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(reelFile.status, 2) << "a reel machine's file is no cascade machine's";
    EXPECT_NE(reelFile.err.find("elbowPositions"), std::string::npos) << reelFile.err;
}

TEST(SimCli, SimulatingTheCascadePlaysWholeCascadesAndTheirFreeSpins) {
    const SimRun s = Sim("simulate --rules cascade " + kCascade + " --spins 200000 --seed 3 --threads 2 --json");
    ASSERT_EQ(s.status, 0) << s.err;
    const auto j = nlohmann::json::parse(s.out);
    EXPECT_EQ(j["rules"], "cascade");
    // The requested number covers paid spins alone; free spins won along the way are counted
    // separately and do not use it up.
    EXPECT_EQ(j["paidSpins"], 200000);
    EXPECT_GT(j["freeSpins"].get<double>(), 0);
    const double rtp = j["rtp"]["value"];
    // A wide band that catches a gross error in pays or weights; it is not a check of the exact
    // return.
    EXPECT_GT(rtp, 0.85);
    EXPECT_LT(rtp, 1.05);
    EXPECT_GT(j["meanCascadeSteps"].get<double>(), 0.3);
    const auto steps = j["cascadeSteps"];
    // The index is the number of winning steps, so entry 2 covers spins whose refilled board won
    // once more.
    EXPECT_GT(steps[2].get<double>(), 0) << "cascades of two winning steps happen";
    EXPECT_EQ(j["capped"], 0);
    const SimRun again = Sim("simulate --rules cascade " + kCascade + " --spins 200000 --seed 3 --threads 2 --json");
    EXPECT_EQ(nlohmann::json::parse(again.out)["rtp"], j["rtp"]) << "a seed and a thread count repeat";
}

}  // namespace
