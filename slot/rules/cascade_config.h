// The cascade machine's designer data (assets/config/cascade.json): the data both machines
// share, the payline anchors of its board and its buttons and displays, with the checks the
// cascade relies on. Refused with "<file>:<JSON pointer>: <fault>" like the reel machine's file.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "slot/rules/machine_config.h"

namespace sundral {

// The bet step the cascade machine starts at; its bet table must reach it.
inline constexpr int kCascadeStartBet = 3;
// The bet steps a file without "betAmounts" plays with.
std::vector<float> DefaultCascadeBetAmounts();

struct CascadeConfig : SlotMachineData {
    // the machine's name, as the lobby and logs show it
    std::string name;
    // payline anchor of each face position 3·c + k (column c, row k from the top)
    std::array<Vec2, kFaceCount> elbowPositions{};
    // the buttons and number displays, by the names of their scene objects
    std::vector<ButtonInfo> buttonInfo;
    std::vector<DisplayInfo> displayInfo;

    CascadeConfig() { betAmounts = DefaultCascadeBetAmounts(); }
    int LineCount() const { return static_cast<int>(linesInfo.lineInfo.size()); }
};

struct CascadeConfigResult {
    std::optional<CascadeConfig> config;
    std::string error;

    explicit operator bool() const { return config.has_value(); }
    const CascadeConfig& operator*() const { return *config; }
    const CascadeConfig* operator->() const { return &*config; }
};

// `fileName` is the name the message uses for the data.
CascadeConfigResult ParseCascadeConfig(std::string_view text, std::string_view fileName);
CascadeConfigResult LoadCascadeConfig(const std::filesystem::path& file);

}  // namespace sundral
