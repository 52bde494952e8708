// The lobby's builder: the look (background, heading, the GUI skin of the strip) and the lobby's
// designer data.
#include "flow/lobby_scene.h"

#include "core/engine.h"
#include "core/resources.h"
#include "core/scene.h"
#include "core/sprite.h"
#include "core/ui.h"
#include "core/ui_kit.h"
#include "flow/flow_look.h"
#include "flow/lobby.h"
#include "flow/lobby_config.h"
#include "profile/user_data.h"
#include "profile/user_data_template.h"

namespace sundral {

namespace {

// Draw order, back to front: the world's background, the player's displays (the profile's own
// order, 40), the heading canvas. The GUI strip is drawn after every world object and before the
// retained UI.
enum LobbyOrder : int {
    kLobbyBackgroundOrder = -10,
    kLobbyHeadingOrder = 0,
};

constexpr float kArtPixelsPerUnit = 100;
constexpr Color kGold{1.0f, 0.886f, 0.478f, 1};
constexpr Color kInk{0.07f, 0.02f, 0.16f, 0.85f};

GUISkin LobbySkin(Resources& res) {
    GUISkin skin = GUISkin::Default();
    skin.name = "Lobby";
    skin.box.normal.background = res.LoadTexture("sprites/flow/lobby_box.svg");
    skin.button.normal.background = res.LoadTexture("sprites/flow/lobby_button.svg");
    skin.button.hover.background = res.LoadTexture("sprites/flow/lobby_button_hover.svg");
    skin.button.active.background = res.LoadTexture("sprites/flow/lobby_button_pressed.svg");
    for (GUIStyleState* state : {&skin.button.normal, &skin.button.hover, &skin.button.active})
        state->textColor = kGold;
    skin.button.padding = {3, 3, 3, 3};
    skin.button.alignment = TextAnchor::MiddleCenter;
    skin.button.fontSize = 24;
    skin.button.fontStyle = FontStyle::Bold;
    // the "Level N" hint over the upper half of a locked entry
    skin.label.alignment = TextAnchor::MiddleCenter;
    skin.label.fontSize = 10;
    skin.label.fontStyle = FontStyle::Bold;
    skin.label.normal.fill = kInk;
    skin.label.normal.textColor = kGold;
    skin.label.cornerRadius = 4;
    return skin;
}

// The lobby's data, or the fallback with the fault logged.
LobbyConfig ReadLobbyData(Engine& engine) {
    DataFault fault{std::string(kLobbyConfigFile)};
    std::optional<LobbyConfig> config;
    if (const auto file = engine.ResolveAsset(kLobbyConfigFile))
        config = LoadLobbyConfig(*file, fault);
    else
        fault.Set("", "the file is missing");
    if (!config) {
        engine.log.Error("LOBBY: " + fault.message + "; the lobby offers the main slot machine alone");
        config = FallbackLobbyConfig();
    }
    return *config;
}

}  // namespace

void BuildLobby(Scene& scene) {
    Engine& engine = scene.engine();
    Resources& res = engine.Module<Resources>();
    AddPortraitCamera(scene);

    GameObject& background = scene.CreateObject("LobbyBackground");
    auto& picture = background.AddComponent<SpriteRenderer>();
    picture.sprite = res.LoadSprite("sprites/flow/lobby_background.svg", kArtPixelsPerUnit);
    picture.sortingOrder = kLobbyBackgroundOrder;

    UiKit kit(scene, res, FlowLook());
    GameObject& heading = kit.Canvas("LobbyHeading", kLobbyHeadingOrder);
    kit.Text(heading, "Heading", {20, 190, 440, 50}, "CHOOSE A MACHINE", {.size = 30, .color = kit.look().titleColor});
    kit.Text(heading, "Hint", {20, 236, 440, 30}, "More machines open as your level grows", {.size = 16});

    // A profile that another scene moved keeps its displays along the top here.
    if (GameObject* player = engine.FindWithTag("Player"))
        if (auto* profile = player->GetComponent<UserData>())
            for (auto [group, place] : {std::pair{profile->objCoinInfo.Get(), kCoinInfoPosition},
                                        std::pair{profile->objExpInfo.Get(), kExpInfoPosition},
                                        std::pair{profile->objLevelInfo.Get(), kLevelInfoPosition}})
                if (group) group->transform.localPosition = place;

    const LobbyConfig config = ReadLobbyData(engine);
    auto pictureLoads = [&](std::string_view path) { return !path.empty() && res.LoadTexture(path) != nullptr; };
    auto sceneRegistered = [&](std::string_view name) { return engine.scenes.Find(name) != nullptr; };
    for (const std::string& fault : CheckLobbyConfig(config, kLobbyConfigFile, sceneRegistered, pictureLoads))
        engine.log.Warning("LOBBY: " + fault);

    auto& lobby = scene.CreateObject("Lobby").AddComponent<Lobby>();
    lobby.menuSkin = LobbySkin(res);
    lobby.buttonSize = config.buttonSize;
    lobby.lockSize = config.lockSize;
    lobby.lockOffset = config.lockOffset;
    lobby.lockTexture = config.lockTexture.empty() ? nullptr : res.LoadTexture(config.lockTexture);
    for (const LevelInfoConfig& entry : config.slotData)
        lobby.slotData.push_back({.Icon = entry.Icon.empty() ? nullptr : res.LoadTexture(entry.Icon),
                                  .sceneName = entry.sceneName,
                                  .levelToUnlock = entry.levelToUnlock});
}

}  // namespace sundral
