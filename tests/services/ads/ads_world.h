// One app run for the ads manager's tests: the scene harness with the game's services wired to a
// real sundral-services on loopback (or to a port nothing listens on), the profile made as a
// scene makes it, and the consent step closed by hand.
#pragma once

#include <memory>
#include <string>

#include "profile/pref_keys.h"
#include "profile/user_data.h"
#include "profile/user_data_template.h"
#include "services/ads/ads.h"
#include "services/ads/consent_state.h"
#include "fixtures/loopback_server.h"
#include "tests/support/services_fixture.h"

namespace sundral::test {

class AdsRun {
public:
    // A run in `dataDir` (kept between the runs of one test) with these settings.
    AdsRun(const std::filesystem::path& dataDir, const ServiceSettings& settings)
        : h({.dataDir = dataDir}), game(WireGameServices(h, settings)) {
        h.LoadScene("AdsRoom", [](Scene&) {});
        profile = &EnsureUserData(h.engine());
    }

    Ads& ads() { return *static_cast<Ads*>(profile->ads.Get()); }
    RecordingAdSdks& sdks() { return *game.ads; }
    ConsentState& consent() { return ConsentState::Of(h.engine().runState); }
    Prefs& prefs() { return *game.prefs; }

    // Frames until the settings request has been answered or has failed.
    bool AwaitSettings() {
        return StepUntilAnswered(h, [&] { return ads().HasLoadedSettings(); });
    }
    // Ends the consent step and runs frames until the manager has initialised.
    bool CloseConsentAndInitialize(bool agree = true) {
        consent().AgreeBool = agree;
        consent().windowClosed = true;
        return StepUntilAnswered(h, [&] { return ads().IsInitialized(); });
    }

    SceneHarness h;
    GameServices game;
    UserData* profile = nullptr;
};

// Built-in settings whose settings server is a loopback port nothing listens on.
inline ServiceSettings SettingsWithoutServer() {
    ServiceSettings settings = BuiltInServiceSettings();
    settings.settingsServerUrl = "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort());
    return settings;
}

}  // namespace sundral::test
