// A reel machine's designer data (assets/config/<machine>.json): loading and validation.
// Keys are the record and field names, enumerations their enumerator names, sprites and sounds
// asset paths. A file that the machine could not run on is refused with one message naming the
// file, the field and the fault.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "slot/rules/records.h"

namespace sundral {

// The designer data both slot machines have, under their record and field names. Each
// machine's loader fills one, and each machine embeds one whole (as a base), so a machine
// takes its data with one assignment and a field is named in one place.
struct SlotMachineData {
    // direction in which every payline pays
    PayoutOrder payoutOrder = PayoutOrder::fromLeft;
    // scale of every symbol's picture (x and y)
    float iconSize = 1;
    // index of the highest bet step
    int maxBet = 0;
    // coins bet per line for each bet step 0 … maxBet
    std::vector<float> betAmounts;
    // the symbol table; a symbol's identity is its index, the last entry is never drawn
    std::vector<IconInfo> iconInfo;
    // the sound table, used by index
    std::vector<AudioInfo> audioInfo;
    LinesInfo linesInfo;
};

// The reel machine's own numbers: how its strips are built and how its reels move.
struct ReelMachineData {
    // cells on the first reel's strip, and the extra cells on each following reel
    int iconsPerReel = 20;
    int iconsPerReelDifference = 5;
    // top reel speed, world units per second
    float spinSpeed = 80;
    // overshoot below the rest position, world units, and the rate of the return, per second
    int reboundAmount = 1;
    int reboundSpeed = 10;
};

// A reel machine's file: the shared data, the reel numbers, and the scene objects it names.
struct MachineConfig : SlotMachineData, ReelMachineData {
    // the machine's name, as the lobby and logs show it
    std::string name;
    // the buttons and number displays, by the names of their scene objects
    std::vector<ButtonInfo> buttonInfo;
    std::vector<DisplayInfo> displayInfo;
    BonusInfo bonusInfo;

    int LineCount() const { return static_cast<int>(linesInfo.lineInfo.size()); }
};

// Limits beyond which a file is refused (they keep the rules allocation-free and the
// arithmetic far from float overflow).
inline constexpr int kMaxBetSteps = 64;
inline constexpr float kMaxMultiplier = 1e6f;
inline constexpr float kMaxBetAmount = 1e6f;
// The first three cells of a strip repeat the previous result; a strip of at least six cells
// keeps them out of the visible window, so every spin shows fresh draws.
inline constexpr int kMinIconsPerReel = 6;
// The most picks a bonus trigger grants (five bonus symbols on a line).
inline constexpr int kMaxPicks = 5;

// The loaded machine, or the message saying why the file was refused.
struct MachineConfigResult {
    std::optional<MachineConfig> config;
    std::string error;

    explicit operator bool() const { return config.has_value(); }
    const MachineConfig& operator*() const { return *config; }
    const MachineConfig* operator->() const { return &*config; }
};

// `fileName` is the name the message uses for the data.
MachineConfigResult ParseMachineConfig(std::string_view text, std::string_view fileName);
MachineConfigResult LoadMachineConfig(const std::filesystem::path& file);

}  // namespace sundral
