// The scene registry: one explicit list, so no scene depends on a static initialiser.
#include "app/scene_registry.h"

#include "bonus/cards/card_scenes.h"
#include "bonus/dice/dice_scene.h"
#include "bonus/horserace/horse_race_scene.h"
#include "bonus/memory/memory_scene.h"
#include "bonus/wheel/wheel_scene.h"
#include "core/scene.h"
#include "effects/effects_gallery.h"
#include "examples/showcase.h"
#include "flow/bonus_placeholders.h"
#include "flow/consent_screen.h"
#include "flow/lobby_scene.h"
#include "flow/startup.h"
#include "flow/tessaro_demo.h"
#include "services/leaderboard/leaderboard_scene.h"
#include "slot/cascade/cascade_scene.h"
#include "flow/bonus_placeholders.h"
#include "flow/lobby_scene.h"
#include "flow/startup.h"
#include "flow/tessaro_demo.h"
#include "slot/main/plumtide_scene.h"

namespace sundral {

// Fills the registry the caller passes in, pairing each scene name with the function that builds
// it. The builders are handed over, not called, so no scene is built by these lines. A scene has
// to be registered here, or by one of the two helpers called here, to be found under its name.
void RegisterScenes(SceneRegistry& registry) {
    registry.Register(std::string(scenes::kStartUp), BuildStartup);
    // The entry name and its builder share no wording, so this line is the place to change which
    // scene the entry name leads to.
    registry.Register(std::string(scenes::kEntry), BuildTessaroDemo);
    registry.Register(std::string(scenes::kLobby), BuildLobby);
    registry.Register(std::string(scenes::kPlumtide), BuildPlumtide);
    registry.Register(std::string(scenes::kShowcase), BuildShowcase);
    registry.Register(std::string(scenes::kMemory), BuildMemoryGame);
    registry.Register(std::string(scenes::kHorseRace), BuildHorseRace);
    registry.Register(std::string(scenes::kWheel), BuildWheelScene);
    registry.Register(std::string(scenes::kDice), BuildDiceScene);
    // The card scenes add themselves through their own helper, so their names are not listed here.
    cards::RegisterCardScenes(registry);
    registry.Register(std::string(scenes::kCascadeSlots), BuildCascadeSlots);
    registry.Register(std::string(scenes::kConsent), BuildConsentScreen);
    registry.Register(std::string(scenes::kLeaderboard), BuildLeaderBoardScene);
    // Add new scenes here or higher up, so that they are already registered when the placeholders
    // are chosen.
    registry.Register(std::string(scenes::kEffectsGallery), BuildEffectsGallery);
    // Last: a stand-in for each game the slot machine leaves for that has no scene above.
    RegisterMissingPlaceholders(registry);
}

}  // namespace sundral
