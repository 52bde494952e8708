// The start-up check of the scene names the game loads by a fixed name.
#include <gtest/gtest.h>

#include "core/log.h"
#include "core/scene.h"
#include "flow/scene_check.h"
#include "flow/scene_names.h"

namespace sundral {
namespace {

TEST(SceneCheck, NamesEveryFixedSceneThatHasNoBuilderInTheTablesOrder) {
    SceneRegistry registry;
    // Registers the whole table but for two names, so exactly those two have to be reported.
    for (std::string_view name : scenes::kLoadedByName)
        if (name != scenes::kDice && name != scenes::kLobby) registry.Register(std::string(name), [](Scene&) {});
    registry.Register("Unrelated", [](Scene&) {});
    // The lobby comes before the dice because the table says so. "Unrelated" is registered but not
    // in the table, and does not matter.
    EXPECT_EQ(MissingScenes(registry), (std::vector<std::string_view>{scenes::kLobby, scenes::kDice}));
    Log log;
    // The result is the number of scenes without a builder.
    EXPECT_EQ(WarnAboutMissingScenes(registry, log), 2u);
    EXPECT_TRUE(log.Contains("SCENE: no scene is registered under \"demoDice\""));

    registry.Register(std::string(scenes::kDice), [](Scene&) {});
    registry.Register(std::string(scenes::kLobby), [](Scene&) {});
    EXPECT_TRUE(MissingScenes(registry).empty());
}

}  // namespace
}  // namespace sundral
