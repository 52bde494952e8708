// What sundral-services answers, read from its data file (assets/services/settings.json):
// the ad-settings text per bundle, the country-check text, a status and delay per route (to
// make a route fail or lag in tests) and the leaderboard boards it knows.
//
//   {
//     "adSettings": {"com.sundral.slots": "ad|1|1|2|2|net|0|keyFromServer|no"},
//     "countryCheck": "ZZ|1",
//     "routes": {"adSettings": {"status": 500, "delaySeconds": 0.2}},
//     "boards": [{"publicCode": "...", "privateCode": "..."}]
//   }
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sundral::services {

// How a route answers, after the delay: the settings routes with their usual text under this
// status, the leaderboard routes (when it is not 200) with a short error text and no change.
struct RouteBehaviour {
    int status = 200;
    double delaySeconds = 0;
};

// A leaderboard: read with the public code, written with the private one (a secret: never
// logged, never on a command line).
struct BoardCodes {
    std::string publicCode;
    std::string privateCode;
};

struct ServicesData {
    // bundle → the ad-settings answer
    std::map<std::string, std::string> adSettings;
    std::string countryCheck;
    RouteBehaviour adSettingsRoute;
    RouteBehaviour countryCheckRoute;
    RouteBehaviour leaderboardRoute;
    std::vector<BoardCodes> boards;
};

// What is wrong with a board's codes (empty, a control character, the same as another board's
// code), or nullopt. A code never appears in the message.
std::optional<std::string> CheckBoardCodes(const BoardCodes& board, const std::vector<BoardCodes>& others);

// The data in the text, or nullopt with `error` set to "FILE:/pointer: message".
std::optional<ServicesData> ParseServicesData(std::string_view text, std::string_view fileName, std::string& error);
std::optional<ServicesData> LoadServicesData(const std::filesystem::path& file, std::string& error);

}  // namespace sundral::services
