// The lobby's builder: the look (background, heading, the GUI skin of the strip) and the lobby's
// designer data.
#include "flow/lobby_scene.h"

#include "core/engine.h"
#include "core/light.h"
#include "core/resources.h"
#include "core/scene.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "core/ui.h"
#include "core/ui_kit.h"
#include "effects/change_sorting_order.h"
#include "effects/random_look.h"
#include "effects/strobe_light.h"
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
    kLobbyDecorationOrder = 0,
    kLobbyMarqueeOrder = 5,
    // the sign's plaque; its label is built at 0 and lifted over it by ChangeSortingOrder (16)
    kLobbySignOrder = 15,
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

// The marquee's lamps along the gold lines above and below the strip, twinkling at two rates.
void BuildMarquee(Scene& scene, Resources& res) {
    auto lamp = res.LoadSprite("sprites/effects/lamp.svg", 400);
    constexpr int kLampsPerLine = 15;
    for (float y : {4.17f, 2.87f})
        for (int i = 0; i < kLampsPerLine; ++i) {
            GameObject& o = scene.CreateObject("Marquee Lamp");
            o.transform.localPosition = {-2.8f + 5.6f * float(i) / float(kLampsPerLine - 1), y, 0};
            auto& picture = o.AddComponent<SpriteRenderer>();
            picture.sprite = lamp;
            picture.sortingOrder = kLobbyMarqueeOrder;
            auto& light = o.AddComponent<Light>();
            light.range = 0.22f;
            light.color = i % 2 ? Color{1, 0.75f, 0.35f, 1} : Color{1, 0.95f, 0.7f, 1};
            o.AddComponent<StrobeLight>().time = i % 2 ? 0.35f : 0.5f;
        }
}

// Lanterns in the hall, each of a colour of the palette picked when the lobby opens; the sign
// between them with its label lifted over its plaque.
void BuildHall(Scene& scene, Resources& res) {
    auto lantern = res.LoadSprite("sprites/effects/lantern.svg", 110);
    const std::vector<Color> palette{{1, 0.77f, 0.26f, 1}, {0.31f, 0.84f, 0.66f, 1}, {0.88f, 0.47f, 0.42f, 1},
                                     {0.82f, 0.55f, 1, 1}, {0.66f, 1, 0.96f, 1}};
    for (int i = 0; i < 6; ++i) {
        GameObject& o = scene.CreateObject("Lantern");
        o.transform.localPosition = {-1.9f + 0.76f * float(i), 0.9f - 0.25f * float(i % 2), 0};
        auto& picture = o.AddComponent<SpriteRenderer>();
        picture.sprite = lantern;
        picture.sortingOrder = kLobbyDecorationOrder;
        auto& look = o.AddComponent<RandomLook>();
        look.randomcolor = true;
        look.colors = palette;
    }
    GameObject& sign = scene.CreateObject("Lobby Sign");
    sign.transform.localPosition = {0, -0.9f, 0};
    auto& plaque = sign.AddComponent<SpriteRenderer>();
    plaque.sprite = res.LoadSprite("sprites/effects/plaque.svg", 80);
    plaque.sortingOrder = kLobbySignOrder;
    GameObject& words = scene.CreateObject("Lobby Sign Label");
    words.transform.localPosition = {0, -0.9f, -0.1f};
    auto& label = words.AddComponent<TextMesh>();
    label.text = "SUNDRAL HALL";
    label.characterSize = 0.1f;
    label.fontSize = 24;
    label.anchor = TextAnchor::MiddleCenter;
    label.alignment = TextAlignment::Center;
    label.color = kGold;
    label.font = "DejaVuSans-Bold";
    words.AddComponent<ChangeSortingOrder>();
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

    BuildMarquee(scene, res);
    BuildHall(scene, res);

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
