// Tests that guard the whole game: the shipped machine's exact figures as sundral-sim computes
// them (the golden determinism run is golden_test.cpp). They change only with a deliberate
// change of the game's rules; say so when updating them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace sundral::test {
namespace {

// Runs a program and gives its standard output; the exit status in `status`.
std::string Output(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

TEST(WholeGame, TheShippedMachinesExactFiguresArePinned) {
    int status = -1;
    const std::string out = Output(std::string("'") + SUNDRAL_SIM_PATH + "' exact --machine '" + SUNDRAL_SOURCE_DIR +
                                       "/assets/config/plumtide.json' --json",
                                   status);
    ASSERT_EQ(status, 0) << out;
    const auto figures = nlohmann::json::parse(out);
    // exact values, printed to round trip: a change of the machine's file or of the rules shows
    const std::pair<const char*, double> pinned[] = {
        {"expectedLineWinPerLine", 0.8509913377280239},
        {"pScatter3Plus", 0.02622908468618841},
        {"expectedFreeSpinsPerSpin", 0.09882901102506694},
        {"pBonusTrigger", 0.009833293007289244},
    };
    for (const auto& [name, value] : pinned) EXPECT_EQ(double(figures[name]), value) << name;
}

}  // namespace
}  // namespace sundral::test
