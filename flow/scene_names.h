// The names of the game's scenes: every load and every registration uses these, so a scene is
// named in one place. `DefData::mainScene` is the slot machine every game returns to.
#pragma once

#include <array>
#include <string_view>

namespace sundral {

namespace scenes {
// the first scene the game opens: decides between the consent screen and the entry scene
inline constexpr std::string_view kStartUp = "Startup";
// the consent screen, on the first launch only
inline constexpr std::string_view kConsent = "GDPR";
// the entry scene after consent: the title screen with the loading bar leading to "Plumtide"
inline constexpr std::string_view kEntry = "TessaroDemo";
// the main slot machine
inline constexpr std::string_view kPlumtide = "Plumtide";
// the lobby, where the player picks a slot machine
inline constexpr std::string_view kLobby = "Lobby";
// the cascade machine, reached from the lobby
inline constexpr std::string_view kCascadeSlots = "CascadeSlots";
// the card double-up game, entered from the slot machine's double button
inline constexpr std::string_view kDoubleUp = "Blackjack";
// the four external bonus games of the slot machine's rotation
inline constexpr std::string_view kWheel = "demo";
inline constexpr std::string_view kMemory = "memorygame_ox";
inline constexpr std::string_view kDice = "demoDice";
inline constexpr std::string_view kHorseRace = "HorseRaceGame";
// the online leaderboard, entered from the slot machine's leaderboard button
inline constexpr std::string_view kLeaderboard = "LeaderBoardSampleScene";
// the example scene with every engine component on one screen
inline constexpr std::string_view kShowcase = "Showcase";
// every scene effect at work beside its name
inline constexpr std::string_view kEffectsGallery = "EffectsGallery";

// The scenes the game's code loads by a fixed name. Each must be registered: a slot machine that
// left for a missing one would never come back (its bonus flag would stay set for good).
inline constexpr std::array<std::string_view, 11> kLoadedByName{
    kStartUp, kConsent, kEntry, kPlumtide, kLobby, kDoubleUp, kWheel, kMemory, kDice, kHorseRace, kLeaderboard,
};
}  // namespace scenes

struct DefData {
    // the main slot scene: every return to the slot machine loads it
    static constexpr std::string_view mainScene = scenes::kPlumtide;
};

}  // namespace sundral
