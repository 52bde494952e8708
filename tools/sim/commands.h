// The three commands of sundral-sim: evaluate one board, simulate spins, compute exact figures.
// Each returns the process exit status (0, or kBadInput with one message on stderr).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sundral::sim {

struct EvaluateArgs {
    std::string machine;
    // 15 symbol indices by face position, comma-separated
    std::string board;
    std::optional<int> lines;
    int betStep = 0;
    bool doublePayout = false;
    // "main" or "cascade"
    std::string rules = "main";
};

struct SimulateArgs {
    std::string machine;
    uint64_t spins = 0;
    uint64_t seed = 1;
    // 0: every core
    int threads = 0;
    std::optional<int> lines;
    int betStep = 0;
    bool json = false;
    // play on the scalar path even where the vector path could
    bool noVector = false;
    // "main" or "cascade": the cascade plays whole cascades and their free spins
    std::string rules = "main";
};

struct ExactArgs {
    std::string machine;
    std::optional<int> lines;
    bool json = false;
};

int RunEvaluate(const EvaluateArgs& args);
int RunSimulate(const SimulateArgs& args);
// `simulate --rules cascade`: whole cascades, each paid spin with the free spins it brings.
int RunCascadeSimulate(const SimulateArgs& args);
int RunExact(const ExactArgs& args);

}  // namespace sundral::sim
