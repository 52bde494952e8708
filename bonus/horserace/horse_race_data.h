// The horse race's designer data (assets/config/horserace.json): the six runners in the order
// Blue, Cyan, Green, Pink, Red, Yellow — name, marker colour, starting speed and nose distance.
//
//     { "horses": [ { "Name": "Blue", "MinimapColor": [0.2, 0.4, 1, 1], "Velocity": 2.6,
//                     "Radius": 0.7 }, ... ] }
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/math.h"

namespace sundral {

inline constexpr std::string_view kHorseRaceConfigFile = "config/horserace.json";

struct RunnerInfo {
    std::string Name;
    Color MinimapColor;
    // starting speed, world units per second (above 0)
    float Velocity = 0;
    // distance from the horse's centre to its nose (0 or more)
    float Radius = 0;
};

struct HorseRaceConfig {
    std::vector<RunnerInfo> horses;
};

struct HorseRaceConfigResult {
    HorseRaceConfig config;
    // "FILE:/pointer: message" for the first fault; empty when the file was read whole
    std::string error;
    explicit operator bool() const { return error.empty(); }
};

// Refused, with the file and field: a count other than six, a speed that is not above 0, a
// Radius below 0, a missing field or an unknown key.
HorseRaceConfigResult ParseHorseRaceConfig(std::string_view text, std::string_view fileName);
HorseRaceConfigResult LoadHorseRaceConfig(const std::filesystem::path& file);

}  // namespace sundral
