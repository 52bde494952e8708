// The stand-ins of the scenes the slot machine leaves for: a plaque with the game's name and the
// "Leave" button.
#include "flow/bonus_placeholders.h"

#include <array>
#include <string>

#include "core/engine.h"
#include "core/physics3d.h"
#include "core/resources.h"
#include "core/scene.h"
#include "core/ui.h"
#include "core/ui_kit.h"
#include "flow/flow_look.h"
#include "flow/scene_names.h"
#include "profile/carriers.h"

namespace sundral {

namespace {

enum PlaceholderOrder : int { kPlaceholderBackOrder = 0, kPlaceholderPlaqueOrder = 10 };

constexpr std::array<PlaceholderGame, 6> kGames{
    PlaceholderGame::Wheel,     PlaceholderGame::Memory,   PlaceholderGame::Dice,
    PlaceholderGame::HorseRace, PlaceholderGame::DoubleUp, PlaceholderGame::Leaderboard,
};

// the world's gravity the dice game puts back when it is left
constexpr Vec3 kEarthGravity{0, -9.81f, 0};

}  // namespace

std::string_view PlaceholderSceneName(PlaceholderGame game) {
    switch (game) {
        case PlaceholderGame::Wheel: return scenes::kWheel;
        case PlaceholderGame::Memory: return scenes::kMemory;
        case PlaceholderGame::Dice: return scenes::kDice;
        case PlaceholderGame::HorseRace: return scenes::kHorseRace;
        case PlaceholderGame::DoubleUp: return scenes::kDoubleUp;
        case PlaceholderGame::Leaderboard: return scenes::kLeaderboard;
    }
    // Reached only with a value outside the enum, such as a cast number. With no default in the
    // switch, the compiler can warn about a game without a case.
    return scenes::kWheel;
}

std::string_view PlaceholderTitle(PlaceholderGame game) {
    switch (game) {
        case PlaceholderGame::Wheel: return "WHEEL OF FORTUNE";
        case PlaceholderGame::Memory: return "MEMORY";
        case PlaceholderGame::Dice: return "DICE";
        case PlaceholderGame::HorseRace: return "HORSE RACE";
        case PlaceholderGame::DoubleUp: return "DOUBLE UP";
        case PlaceholderGame::Leaderboard: return "LEADERBOARD";
    }
    return "";
}

void BonusPlaceholder::Leave() {
    RunState& run = engine().runState;
    switch (game) {
        case PlaceholderGame::Wheel: WheelScore(run).setCoins(0); break;
        case PlaceholderGame::Memory: MemoryScore(run).setCoins(0); break;
        case PlaceholderGame::Dice:
            // Dice has no carrier of its own here: it uses the same one as the memory game.
            MemoryScore(run).setCoins(0);
            // Gravity is set on the engine's physics, not on this scene, so it has to be put back
            // before the next scene runs.
            Physics::Of(engine()).gravity = kEarthGravity;
            break;
        case PlaceholderGame::HorseRace: BetScore(run).setCoins(0); break;
        // the stake the slot machine put there comes back whole
        case PlaceholderGame::DoubleUp: break;
        case PlaceholderGame::Leaderboard: break;
    }
    // Comes last, so the carried values are settled before the next scene can read them.
    engine().LoadScene(DefData::mainScene);
}

const CallTable* BonusPlaceholder::Calls() const {
    static const CallTable table =
        CallTable::Of<BonusPlaceholder>({{"Leave", &BonusPlaceholder::Leave}}, Behaviour::Calls());
    return &table;
}

void BuildBonusPlaceholder(Scene& scene, PlaceholderGame game) {
    Engine& engine = scene.engine();
    UiKit kit(scene, engine.Module<Resources>(), FlowLook());
    AddPortraitCamera(scene);
    auto& script = scene.CreateObject("BonusPlaceholder").AddComponent<BonusPlaceholder>();
    // Must be set before the button is pressed: the field starts as Wheel, and Leave would clear
    // the wheel's score for another game.
    script.game = game;

    GameObject& back = kit.Canvas("PlaceholderBack", kPlaceholderBackOrder);
    kit.Image(back, "Background", {0, 0, 480, 800}, "sprites/flow/title_background.svg").preserveAspect = false;
    // A canvas of its own at order 10 keeps the plaque above the backdrop at order 0. Title, text
    // and button are children of the plaque and placed within it.
    GameObject& front = kit.Canvas("PlaceholderFront", kPlaceholderPlaqueOrder);
    UIImage& plaque = kit.Image(front, "Plaque", {40, 200, 400, 400}, "sprites/flow/placeholder_plaque.svg",
                                kit.look().panelColor);
    plaque.preserveAspect = false;
    kit.Text(plaque.gameObject(), "Title", {20, 96, 360, 60}, std::string(PlaceholderTitle(game)),
             {.size = 26, .color = kit.look().titleColor});
    kit.Text(plaque.gameObject(), "Text", {30, 170, 340, 80}, "This game opens its doors soon.", {.size = 20});
    kit.Button(plaque.gameObject(), "Leave", {60, 290, 280, 64}, "BACK TO THE REELS", CallByNameOn(script, "Leave"), 18);
}

void RegisterMissingPlaceholders(SceneRegistry& registry) {
    // `game` is captured by value because the builder runs when the scene is loaded, long after
    // this loop has ended. A second call adds nothing, as it finds the names registered by the
    // first.
    for (PlaceholderGame game : kGames)
        if (!registry.Find(PlaceholderSceneName(game)))
            registry.Register(std::string(PlaceholderSceneName(game)),
                              [game](Scene& scene) { BuildBonusPlaceholder(scene, game); });
}

}  // namespace sundral
