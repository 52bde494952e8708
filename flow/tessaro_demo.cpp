// The title screen: the background, the emblem and the game's name, the loading bar's frame and
// fill, the scripts (TitleScreen, LobbyX) and the consent panel.
#include "flow/tessaro_demo.h"

#include "core/engine.h"
#include "core/resources.h"
#include "core/scene.h"
#include "core/ui.h"
#include "core/ui_kit.h"
#include "flow/consent_panel.h"
#include "flow/flow_look.h"
#include "flow/loading_bar.h"
#include "profile/user_data_template.h"

namespace sundral {

namespace {

// Draw order of the scene's canvases, back to front.
enum TitleOrder : int {
    kTitleBackOrder = 0,
    kTitleTextOrder = 10,
    kTitleBarOrder = 20,
};

// The bar, in the canvas's 480 × 800: the fill's window in the frame is inset 12 × 10 px.
constexpr Rect kBarFrame{60, 640, 360, 44};
constexpr Rect kBarFill{72, 650, 336, 24};

}  // namespace

void TitleScreen::Awake() { EnsureUserData(engine(), transform().position(), transform().rotation()); }

void BuildTessaroDemo(Scene& scene) {
    Engine& engine = scene.engine();
    UiKit kit(scene, engine.Module<Resources>(), FlowLook());
    AddPortraitCamera(scene);
    scene.CreateObject("TitleScreen").AddComponent<TitleScreen>();

    GameObject& back = kit.Canvas("TitleBack", kTitleBackOrder);
    UIImage& backdrop = kit.Image(back, "Background", {0, 0, 480, 800}, "sprites/flow/title_background.svg",
                                  {0.07f, 0.02f, 0.16f, 1});
    backdrop.preserveAspect = false;
    kit.Image(back, "Emblem", {120, 150, 240, 240}, "sprites/ui/logo.svg");

    GameObject& words = kit.Canvas("TitleText", kTitleTextOrder);
    kit.Text(words, "Title", {20, 410, 440, 70}, "SUNDRAL SLOTS", {.size = 44, .color = kit.look().titleColor});
    kit.Text(words, "Tagline", {20, 480, 440, 40}, "Play coins by the sea at dusk", {.size = 20});
    kit.Text(words, "Loading", {20, 592, 440, 40}, "Loading...", {.size = 18});

    GameObject& bar = kit.Canvas("LoadingBarCanvas", kTitleBarOrder);
    UIImage& frame = kit.Image(bar, "BarFrame", kBarFrame, "sprites/flow/loading_frame.svg");
    frame.preserveAspect = false;
    UIImage& fill = kit.Image(bar, "BarFill", kBarFill, "sprites/flow/loading_fill.svg", {1.0f, 0.78f, 0.26f, 1});
    fill.preserveAspect = false;
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillAmount = 0;

    auto& lobbyX = scene.CreateObject("LobbyX").AddComponent<LobbyX>();
    lobbyX.LoadingBar = fill;
    lobbyX.speed = LobbyX::kMinimumSpeed;

    // The consent panel runs here; the profile exists from TitleScreen's creation on.
    AddConsentPanel(scene);
}

}  // namespace sundral
