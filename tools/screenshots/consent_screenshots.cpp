// Renders the consent screen, the terms panel and the house ads the ads manager shows, headless
// with the software renderer, against an in-process sundral-services and the program's own
// services (SetUpServices): consent_screenshots OUT_DIR →
//   consent.png             the consent screen "GDPR"
//   consent-terms.png       the terms panel after "Disagree", with the yellow message
//   plumtide-banner.png     "Plumtide" with the house banner, once the player agreed
//   plumtide-interstitial.png  the interstitial on a return from an external game
//   plumtide-video.png      the video card after the double-payout boost was taken
#include <cstdio>
#include <string>
#include <system_error>

#include "app/scene_registry.h"
#include "app/services_setup.h"
#include "core/resources.h"
#include "core/ui.h"
#include "core/ui_kit.h"
#include "flow/consent_panel.h"
#include "flow/scene_names.h"
#include "platform/desktop/house_ads.h"
#include "platform/sdl/sdl_surface_backend.h"
#include "profile/user_data.h"
#include "profile/user_data_template.h"
#include "services/ads/ads.h"
#include "slot/main/olvar_slots.h"
#include "tools/screenshots/screenshot_world.h"
#include "tools/services/services_server.h"

namespace {

using namespace sundral;
using namespace sundral::shots;

// The entry scene as far as consent goes: the backdrop, the profile, the consent panel.
void BuildConsentStandIn(Scene& scene) {
    UiKit kit(scene, scene.engine().Module<Resources>());
    GameObject& canvas = kit.Canvas("Backdrop", 0);
    kit.Image(canvas, "Back", {0, 0, 480, 800}, "sprites/consent/consent_background.svg").preserveAspect = false;
    kit.Image(canvas, "Logo", {140, 250, 200, 200}, "sprites/ui/logo.svg");
    EnsureUserData(scene.engine());
    AddConsentPanel(scene);
}

// A click where a UI element lies, through the backend as a window's would come.
void Click(Engine& engine, SdlSurfaceBackend& backend, const char* object) {
    GameObject* o = engine.Find(object);
    auto* element = o ? o->GetComponent<UIElement>() : nullptr;
    if (!element) {
        std::fprintf(stderr, "consent_screenshots: no element %s\n", object);
        return;
    }
    const Rect r = element->ScreenRect();
    const Vec2 at{r.x + r.width / 2, float(engine.screen.height) - (r.y + r.height / 2)};
    backend.PushInput({InputEvent::Kind::PointerMove, at});
    backend.PushInput({InputEvent::Kind::PointerDown, at});
    Frames(engine, 1);
    backend.PushInput({InputEvent::Kind::PointerUp, at});
    Frames(engine, 1);
}

// Frames until `done` holds (at most ten seconds of frames), the last one drawn.
template <class Done>
void FramesUntil(Engine& engine, Done done) {
    for (int i = 0; i < 600 && !done(); ++i) Frames(engine, 1);
    Frames(engine, 1);
}

}  // namespace

int main(int argc, char** argv) {
    const auto out = OutDir(argc, argv, "consent_screenshots OUT_DIR");
    if (!out) return 2;
    const auto dataDir = std::filesystem::temp_directory_path() / "sundral-consent-screenshots";
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    std::filesystem::create_directories(dataDir, ec);

    services::ServicesData data;
    data.adSettings["com.sundral.slots"] = "ad|1|2|2|2";
    data.countryCheck = "DE|1";
    std::string error;
    auto server = services::ServicesServer::Start({.data = data, .database = dataDir / "board.sqlite"}, error);
    if (!server) {
        std::fprintf(stderr, "consent_screenshots: %s\n", error.c_str());
        return 1;
    }

    int rc = 0;
    {
        EngineConfig config;
        config.dataDir = dataDir;
        config.seed = 16;
        config.logToStderr = false;
        config.assetRoots = {std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets",
                             std::filesystem::path(SUNDRAL_BUILD_DIR) / "assets"};
        Engine engine(config);
        RegisterScenes(engine.scenes);
        engine.scenes.Register("ConsentStandIn", BuildConsentStandIn);
        auto services = SetUpServices(
            engine, {.dataDir = dataDir,
                     .settingOverrides = {"settingsServerUrl=" + server->Url(""), "leaderboardUrl=" + server->Url("/")}});
        auto backend = services ? SdlSurfaceBackend::Create(engine, 480, 800) : nullptr;
        if (!backend) return 1;
        backend->SetHouseAds(services->houseAds);
        engine.SetBackend(backend);

        bool ok = engine.LoadSceneNow(scenes::kConsent);
        Frames(engine, 10);
        ok = backend->SavePng(*out / "consent.png", engine.log) && ok;

        ok = engine.LoadSceneNow("ConsentStandIn") && ok;
        auto* consent = engine.FindObjectOfType<Consent>();
        FramesUntil(engine, [&] { return consent && consent->TermsOfServicePanel->IsActiveSelf(); });
        Click(engine, *backend, "DisAgree");
        Frames(engine, 2);
        ok = backend->SavePng(*out / "consent-terms.png", engine.log) && ok;
        Click(engine, *backend, "Agree");

        ok = engine.LoadSceneNow(scenes::kPlumtide) && ok;
        auto* profile = engine.FindObjectOfType<UserData>();
        auto* ads = profile ? static_cast<Ads*>(profile->ads.Get()) : nullptr;
        FramesUntil(engine, [&] { return ads && ads->IsInitialized() && services->houseAds->View().banner; });
        Frames(engine, 60);
        ok = backend->SavePng(*out / "plumtide-banner.png", engine.log) && ok;

        // back from a wheel game: the machine's scene starts again and asks for an interstitial
        Frames(engine, 60);
        profile->isWheelScene = true;
        profile->inExternalBonusGame = true;
        engine.LoadScene(scenes::kPlumtide);
        FramesUntil(engine, [&] { return services->houseAds->View().interstitial.has_value(); });
        Frames(engine, 20);
        ok = backend->SavePng(*out / "plumtide-interstitial.png", engine.log) && ok;
        services->houseAds->PressAt(services->houseAds->View().interstitial->closeButton.center());
        profile->isWheelScene = false;

        if (auto* slots = engine.FindObjectOfType<OlvarSlots>()) slots->Doublepayout();
        FramesUntil(engine, [&] { return services->houseAds->View().video.has_value(); });
        Frames(engine, 30);
        ok = backend->SavePng(*out / "plumtide-video.png", engine.log) && ok;

        engine.SetBackend(nullptr);
        engine.Shutdown();
        rc = ok ? 0 : 1;
    }
    server->Stop();
    std::filesystem::remove_all(dataDir, ec);
    return rc;
}
