// The leaderboard scene and its skin. The screen is one immediate-mode GUI pass, drawn in the
// order of its steps: the background, the column of rows, the "X" button; the scene has no
// camera, so nothing of the world (the profile's displays) shows through.
#include "services/leaderboard/leaderboard_scene.h"

#include "core/engine.h"
#include "core/resources.h"
#include "services/leaderboard/leaderboard_client.h"
#include "services/leaderboard/leaderboard_sample.h"
#include "services/service_settings.h"

namespace sundral {

namespace {

constexpr Color kCream{1.0f, 0.957f, 0.863f, 1};
constexpr Color kGold{0.96f, 0.77f, 0.26f, 1};

// A row style: white text, so the colour the screen sets for a row (black, yellow) is the colour seen.
GUIStyle CustomStyle(std::string name, Color fill, Color outline, float corner) {
    GUIStyle style;
    style.name = std::move(name);
    style.normal = {nullptr, Color::White(), fill, outline};
    style.hover = style.active = style.focused = style.normal;
    style.alignment = TextAnchor::MiddleCenter;
    style.fontSize = 13;
    style.fontStyle = FontStyle::Bold;
    // names come from the board: shown as written, never as markup
    style.richText = false;
    style.cornerRadius = corner;
    return style;
}

}  // namespace

GUISkin LeaderboardSkin(Resources& resources) {
    GUISkin skin = GUISkin::Default();
    skin.name = "Leaderboard";
    skin.fontSize = 13;
    skin.layoutSpacing = 3;

    skin.label.alignment = TextAnchor::MiddleCenter;
    skin.label.fontSize = 13;
    skin.label.fontStyle = FontStyle::Bold;
    skin.label.normal.textColor = kCream;
    skin.label.padding = {2, 2, 3, 3};

    const auto up = resources.LoadTexture("sprites/leaderboard/button.svg");
    const auto down = resources.LoadTexture("sprites/leaderboard/button_pressed.svg");
    skin.button.fontSize = 13;
    skin.button.fontStyle = FontStyle::Bold;
    skin.button.alignment = TextAnchor::MiddleCenter;
    skin.button.normal = {up, kCream, Color::Clear(), Color::Clear()};
    skin.button.hover = {up, Color::White(), Color::Clear(), Color::Clear()};
    skin.button.active = {down, kGold, Color::Clear(), Color::Clear()};
    skin.button.focused = skin.button.normal;
    skin.button.padding = {6, 6, 5, 5};
    skin.button.margin = {};

    skin.textField.fontSize = 13;
    skin.textField.alignment = TextAnchor::MiddleLeft;
    skin.textField.normal = {nullptr, kCream, {0.05f, 0.02f, 0.1f, 0.92f}, {0.55f, 0.4f, 0.7f, 1}};
    skin.textField.hover = skin.textField.normal;
    skin.textField.active = skin.textField.normal;
    skin.textField.focused = {nullptr, Color::White(), {0.08f, 0.03f, 0.14f, 0.95f}, kGold};
    skin.textField.cornerRadius = 4;

    skin.AddCustomStyle(CustomStyle("header", kGold, {0.58f, 0.38f, 0.04f, 1}, 4));
    skin.AddCustomStyle(CustomStyle("row", {0.14f, 0.04f, 0.23f, 0.62f}, {0.35f, 0.16f, 0.48f, 0.8f}, 3));
    skin.AddCustomStyle(CustomStyle("yourrow", {0.42f, 0.28f, 0.03f, 0.7f}, {1, 0.92f, 0.016f, 1}, 4));
    GUIStyle close = CustomStyle("close", {0.82f, 0.13f, 0.18f, 1}, kCream, 9);
    close.hover.fill = {0.95f, 0.3f, 0.3f, 1};
    close.active.fill = {0.6f, 0.06f, 0.1f, 1};
    close.normal.textColor = close.hover.textColor = close.active.textColor = Color::White();
    skin.AddCustomStyle(close);
    return skin;
}

void BuildLeaderBoardScene(Scene& scene) {
    Engine& engine = scene.engine();
    Resources& resources = engine.Module<Resources>();

    auto& client = scene.CreateObject("LeaderBoardClient").AddComponent<LeaderBoardClient>();
    if (const ServiceSettings* settings = engine.services.settings.get()) {
        client.webserviceURL = settings->leaderboardUrl;
        client.privateCode = settings->leaderboardPrivateCode;
        client.publicCode = settings->leaderboardPublicCode;
    } else {
        engine.log.Warning("LEADERBOARD: the run has no settings; the client has no address and no codes");
    }

    auto& screen = scene.CreateObject("LeaderBoardSample").AddComponent<LeaderBoardSample>();
    screen.native_width = 350;
    screen.native_height = 584;
    screen.backGroundImage = resources.LoadTexture("sprites/leaderboard/background.svg");
    screen.skin = LeaderboardSkin(resources);
}

}  // namespace sundral
