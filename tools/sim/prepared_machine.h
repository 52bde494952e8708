// A machine file made ready for the simulator: the loaded data, its packed pay and draw
// tables and its paylines, plus the number text every command prints.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "slot/rules/cascade_config.h"
#include "slot/rules/evaluation.h"
#include "slot/rules/machine_config.h"

namespace sundral::sim {

// Exit status of every command on bad input (arguments or machine file).
inline constexpr int kBadInput = 2;

struct PreparedMachine {
    // the machine's name from its file
    std::string name;
    // the data both machines' files give
    SlotMachineData config;
    // the reel machine's pick-bonus prizes (multipliers of the bet per line); none for a cascade
    std::vector<float> pickPrizes;
    PayTable pays;
    DrawTable draw;
    // the same draw, three cells from each random number, for the simulator's hot loop
    WindowDraw windows;
    Paylines lines;
};

// Loads `file`, a reel machine's file for Rules::Main, a cascade machine's for Rules::Cascade;
// on failure prints the loader's message on stderr and returns nothing.
std::optional<PreparedMachine> LoadPreparedMachine(const std::string& file, Rules rules = Rules::Main);

// Prints "sundral-sim: <message>" on stderr and returns kBadInput.
int BadInput(const std::string& message);

// The active line count: all paylines when `requested` is unset, else 1 … number of paylines.
std::optional<int> ResolveLineCount(const PreparedMachine& m, std::optional<int> requested);
// The bet per line of a bet step 0 … maxBet.
std::optional<float> ResolveBetPerLine(const PreparedMachine& m, int betStep);

// Shortest text that reads back as the same float (or double).
inline std::string Number(float v) { return fmt::format("{}", v); }
inline std::string Number(double v) { return fmt::format("{}", v); }

}  // namespace sundral::sim
