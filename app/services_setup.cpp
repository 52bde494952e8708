// Starting the platform services for the program: settings first (a bad one stops the start
// before anything is opened), then the store, clock, HTTP, device, reminders and house ads.
#include "app/services_setup.h"

#include <cmath>

#include "core/ad_sdk.h"
#include "core/clock.h"
#include "core/data_dir.h"
#include "core/engine.h"
#include "platform/curl/curl_http.h"
#include "platform/desktop/desktop_device.h"
#include "platform/desktop/desktop_notifications.h"
#include "platform/desktop/house_ads.h"
#include "platform/sqlite/sqlite_prefs.h"

namespace sundral {

namespace {

Vec2 ScreenSizeOf(const Engine& engine) { return {float(engine.screen.width), float(engine.screen.height)}; }
}  // namespace

std::optional<ProgramServices> SetUpServices(Engine& engine, const ServicesSetupOptions& options) {
    ServiceSettingsSources sources;
    // an install without its assets names the path it looked for in the error line
    sources.builtInFile = engine.ResolveAsset(kBuiltInSettingsFile).value_or(std::filesystem::path("assets") / kBuiltInSettingsFile);
    sources.userFile = options.dataDir / kServicesFileName;
    sources.overrides = options.settingOverrides;
    // A line break in a value would forge a line of its own in the log and the settings file.
    for (const std::string& pair : options.settingOverrides)
        for (const char c : pair)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                std::string key = pair.substr(0, pair.find('='));
                for (char& k : key)
                    if (static_cast<unsigned char>(k) < 0x20 || k == 0x7F) k = '?';
                engine.log.Error("SETTINGS: --set " + key + ": a value may not hold control characters (line breaks, tabs, ...)");
                return std::nullopt;
            }
    auto settings = LoadServiceSettings(sources, engine.log);
    if (!settings) return std::nullopt;

    ProgramServices out;
    if (options.localServices) {
        out.localServices = LocalServices::Start(*options.localServices, *settings, engine.log);
        if (!out.localServices) return std::nullopt;
        ApplyServiceSettingOverrides(*settings, out.localServices->SettingOverrides());
    }
    out.settings = *settings;
    Services& services = engine.services;
    services.settings = std::make_shared<const ServiceSettings>(*settings);

    std::shared_ptr<SqlitePrefs> prefs = SqlitePrefs::Open(options.dataDir / kPrefsFileName, engine.log);
    if (!prefs) prefs = SqlitePrefs::OpenInMemory(engine.log);
    out.prefs = prefs;
    services.prefs = prefs;

    auto clock = std::make_shared<SystemClock>();
    services.clock = clock;
    services.http = std::make_shared<CurlHttp>(engine.log);

    // The device and the reminders read the clock by reference; each holds on to it, so the
    // order the engine drops its services in does not matter.
    DesktopDeviceOptions deviceOptions;
    deviceOptions.reachability.url = settings->settingsServerUrl;
    deviceOptions.screenSize = ScreenSizeOf(engine);
    auto device = std::shared_ptr<DesktopDevice>(new DesktopDevice(engine.log, *clock, deviceOptions),
                                                 [clock](DesktopDevice* d) { delete d; });
    device->SetQuitHandler([&engine] { engine.Quit(); });
    out.device = device;
    services.device = device;

    auto notifications = std::shared_ptr<DesktopNotifications>(new DesktopNotifications(prefs->Database(), *clock),
                                                               [clock](DesktopNotifications* n) { delete n; });
    out.notifications = notifications;
    services.notifications = notifications;

    auto ads = std::make_shared<HouseAds>(engine.log, HouseAdsOptions{.screenSize = ScreenSizeOf(engine)});
    out.houseAds = ads;
    // the roles share the house ads' lifetime: game code may hold a role after the program lets go
    services.bannerAds = std::shared_ptr<BannerInterstitialSdk>(ads, &ads->BannerSdk());
    services.mediationAds = std::shared_ptr<MediationSdk>(ads, &ads->Mediation());
    services.videoAds = std::shared_ptr<VideoAdSdk>(ads, &ads->Video());

    engine.serviceUpdates.push_back([&engine, device, notifications, ads](float deltaTime) {
        // the window may have been resized in this frame's events, just before this runs
        const Vec2 size = ScreenSizeOf(engine);
        if (!(device->ScreenSize() == size)) device->SetScreenSize(size);
        if (!(ads->View().screenSize == size)) ads->SetScreenSize(size);
        device->Update();
        notifications->Update();
        ads->Update(deltaTime);
        // the game's portrait view is laid out above a shown banner, so it never covers a control
        const auto& banner = ads->View().banner;
        engine.screen.bottomInset = banner ? int(std::ceil(banner->rect.y + banner->rect.height)) : 0;
    });
    return out;
}

std::optional<HouseAdKind> ParseHouseAdKind(std::string_view name) {
    if (name == "banner") return HouseAdKind::Banner;
    if (name == "interstitial") return HouseAdKind::Interstitial;
    if (name == "video") return HouseAdKind::Video;
    return std::nullopt;
}

void ShowHouseAdWhenLoaded(Engine& engine, const std::shared_ptr<HouseAds>& ads, HouseAdKind kind) {
    MediationSdk& mediation = ads->Mediation();
    if (kind == HouseAdKind::Banner) {
        mediation.Show(MediationAdType::BannerBottom, "look");
        return;
    }
    const MediationAdType type = kind == HouseAdKind::Interstitial ? MediationAdType::Interstitial
                                                                   : MediationAdType::RewardedVideo;
    mediation.Cache(type);
    // registered after the services' own update, so the ad is shown in the frame it loads in
    engine.serviceUpdates.push_back([weak = std::weak_ptr<HouseAds>(ads), type, shown = false](float) mutable {
        auto held = weak.lock();
        if (shown || !held || !held->Mediation().IsLoaded(type)) return;
        held->Mediation().Show(type, "look");
        shown = true;
    });
}

}  // namespace sundral
