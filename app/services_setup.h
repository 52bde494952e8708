// The program's platform services: the service settings loaded, the preference store, clock,
// HTTP, device, reminders and house ads put into engine.services, and their per-frame updates
// registered. The program and its tests start the services through here.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/local_services.h"
#include "services/service_settings.h"

namespace sundral {

class Engine;
class SqlitePrefs;
class DesktopDevice;
class DesktopNotifications;
class HouseAds;

// the built-in service settings, an asset path
inline constexpr std::string_view kBuiltInSettingsFile = "config/services.json";

struct ServicesSetupOptions {
    // the player's folder (prefs.sqlite, services.json), already resolved
    std::filesystem::path dataDir;
    // "key=value" pairs from --set, applied over both settings files
    std::vector<std::string> settingOverrides;
    // --local-services: start sundral-services and point both service addresses at it
    std::optional<LocalServicesOptions> localServices;
};

// What the program keeps besides engine.services: the settings in force and the concrete
// services (the engine holds the same objects through their core interfaces).
struct ProgramServices {
    ServiceSettings settings;
    std::shared_ptr<SqlitePrefs> prefs;
    std::shared_ptr<DesktopDevice> device;
    std::shared_ptr<DesktopNotifications> notifications;
    std::shared_ptr<HouseAds> houseAds;
    // the local sundral-services child, when asked for; it ends when this is let go
    std::shared_ptr<LocalServices> localServices;
};

// nullopt after one error line in the engine's log when the settings cannot be had (a bad
// override, a missing or broken built-in file) or the local services asked for do not start;
// nothing is set up then. A store that cannot be
// opened is not an error: it falls back as SqlitePrefs documents.
std::optional<ProgramServices> SetUpServices(Engine& engine, const ServicesSetupOptions& options);

enum class HouseAdKind { Banner, Interstitial, Video };
std::optional<HouseAdKind> ParseHouseAdKind(std::string_view name);
// Asks the house ads for one ad and shows it once it has loaded, the way the ads manager will
// (for looking at the ads: --show-ad).
void ShowHouseAdWhenLoaded(Engine& engine, const std::shared_ptr<HouseAds>& ads, HouseAdKind kind);

}  // namespace sundral
