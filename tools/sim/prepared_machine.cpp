// Loading a machine file for the simulator and checking the line count and bet step asked for.
#include "tools/sim/prepared_machine.h"

#include <cstdio>

namespace sundral::sim {

// Turns a machine file and the user's choices into checked values the commands can use directly.
// LoadPreparedMachine picks the loader by rule set and derives the tables from the loaded config;
// the two Resolve functions then check requests against that config. Each failure is reported here
// through BadInput, so a caller that gets an empty optional only has to return kBadInput.
int BadInput(const std::string& message) {
    std::fprintf(stderr, "sundral-sim: %s\n", message.c_str());
    return kBadInput;
}

std::optional<PreparedMachine> LoadPreparedMachine(const std::string& file, Rules rules) {
    PreparedMachine m;
    if (rules == Rules::Cascade) {
        CascadeConfigResult loaded = LoadCascadeConfig(file);
        if (!loaded) {
            BadInput(loaded.error);
            return std::nullopt;
        }
        m.name = loaded->name;
        m.config = std::move(*loaded.config);
    } else {
        MachineConfigResult loaded = LoadMachineConfig(file);
        if (!loaded) {
            BadInput(loaded.error);
            return std::nullopt;
        }
        m.name = loaded->name;
        m.pickPrizes = loaded->bonusInfo.winningAmounts;
        m.pickPrizes = loaded->bonusInfo.winningAmounts;
        m.config = std::move(*loaded.config);
    }
    // The tables are built from m.config, so both branches must have filled it by now; `windows`
    // is in turn built from `draw` and has to follow it.
    m.pays = PayTable::FromIcons(m.config.iconInfo);
    m.draw = DrawTable::FromIcons(m.config.iconInfo);
    m.windows = WindowDraw(m.draw);
    m.lines = Paylines(m.config.linesInfo.lineInfo);
    return m;
}

std::optional<int> ResolveLineCount(const PreparedMachine& m, std::optional<int> requested) {
    const int all = int(m.config.linesInfo.lineInfo.size());
    if (!requested) return all;
    if (*requested < 1 || *requested > all) {
        BadInput(fmt::format("--lines {} is out of range: this machine has 1 to {} lines",
                             *requested, all));
        return std::nullopt;
    }
    return *requested;
}

std::optional<float> ResolveBetPerLine(const PreparedMachine& m, int betStep) {
    // maxBet itself is a valid step: with maxBet 4 the steps are 0 to 4, five in all. The check
    // must come before the lookup, as betStep indexes betAmounts directly.
    if (betStep < 0 || betStep > m.config.maxBet) {
        BadInput(fmt::format("--bet-step {} is out of range: this machine has bet steps 0 to {}",
                             betStep, m.config.maxBet));
        return std::nullopt;
    }
    return m.config.betAmounts[betStep];
}

}  // namespace sundral::sim
