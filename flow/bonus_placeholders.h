// Stand-ins for the scenes the slot machine leaves for — "demo", "memorygame_ox", "demoDice",
// "HorseRaceGame", "Blackjack" and "LeaderBoardSampleScene" — until each game's own scene
// replaces its stand-in in the scene list. Each shows the game's name and one "Leave" button that
// does what the real scene does when it is left unplayed, then loads "Plumtide":
//   wheel, memory, dice: 0 in their carrier (dice also puts the world's gravity back);
//   horse race: 0 in BetScore; double-up: BetScore as found (the stake comes back);
//   leaderboard: nothing carried.
#pragma once

#include <string_view>

#include "core/behaviour.h"

namespace sundral {

class Scene;
class SceneRegistry;

enum class PlaceholderGame { Wheel, Memory, Dice, HorseRace, DoubleUp, Leaderboard };

class BonusPlaceholder : public Behaviour {
public:
    PlaceholderGame game = PlaceholderGame::Wheel;

    // Leaves the stand-in as the game's scene is left unplayed.
    virtual void Leave();

    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "BonusPlaceholder"; }
};

// The scene name and the player's name of a stand-in's game.
std::string_view PlaceholderSceneName(PlaceholderGame game);
std::string_view PlaceholderTitle(PlaceholderGame game);

void BuildBonusPlaceholder(Scene& scene, PlaceholderGame game);
// Registers a stand-in under each of the six games' scene names that has no scene yet. The scene
// list calls it after registering the real games, so a game's own scene always wins.
void RegisterMissingPlaceholders(SceneRegistry& registry);

}  // namespace sundral
