// The names of the game's scenes: every load and every registration uses these, so a scene is
// named in one place. `DefData::mainScene` is the slot machine every game returns to.
#pragma once

#include <string_view>

namespace sundral {

namespace scenes {
// the first scene the game opens: decides between the consent screen and the entry scene
inline constexpr std::string_view kStartUp = "Loading";
inline constexpr std::string_view kConsent = "GDPR";
// the loading bar shown after start-up, leading to the main slot machine
inline constexpr std::string_view kEntry = "TessaroDemo";
inline constexpr std::string_view kPlumtide = "Plumtide";
inline constexpr std::string_view kLobby = "Lobby";
// the cascade machine, reached from the lobby
inline constexpr std::string_view kCascadeSlots = "CascadeSlots";
inline constexpr std::string_view kDoubleUp = "Blackjack";
inline constexpr std::string_view kWheel = "demo";
inline constexpr std::string_view kMemory = "memorygame_ox";
inline constexpr std::string_view kDice = "demoDice";
inline constexpr std::string_view kHorseRace = "HorseRaceGame";
inline constexpr std::string_view kLeaderboard = "LeaderBoardSampleScene";
// the example scene with every engine component on one screen
inline constexpr std::string_view kShowcase = "Showcase";
}  // namespace scenes

struct DefData {
    // the main slot scene: every return to the slot machine loads it
    static constexpr std::string_view mainScene = scenes::kPlumtide;
};

}  // namespace sundral
