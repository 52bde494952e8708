// A real sundral-services on a free loopback port for tests of the networked features, and the
// game's services wired to it the way the program wires them: the real SQLite store, libcurl,
// the service settings pointing at the server, and the recording device and ad SDKs.
// Header only: a test binary that includes it links sundral_services_server and
// sundral_platform_services.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/engine.h"
#include "core/log.h"
#include "platform/curl/curl_http.h"
#include "platform/headless/recording_services.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "services/service_settings.h"
#include "tests/support/scene_harness.h"
#include "tools/services/services_server.h"

namespace sundral::test {

// assets/services/settings.json as shipped
inline services::ServicesData ShippedServicesData() {
    std::string error;
    auto data = services::LoadServicesData(std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets/services/settings.json", error);
    EXPECT_TRUE(data) << error;
    return data.value_or(services::ServicesData{});
}

// assets/config/services.json as shipped
inline ServiceSettings BuiltInServiceSettings() {
    Log log;
    log.SetEchoToStderr(false);
    auto settings = LoadServiceSettings({std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets/config/services.json", {}, {}}, log);
    EXPECT_TRUE(settings);
    return settings.value_or(ServiceSettings{});
}

class LocalServicesFixture {
public:
    // The server with `data`, its database in `folder`, the built-in board added.
    LocalServicesFixture(const std::filesystem::path& folder, services::ServicesData data = ShippedServicesData())
        : settings_(BuiltInServiceSettings()) {
        std::string error;
        server_ = services::ServicesServer::Start(
            {.data = std::move(data),
             .database = folder / "services" / "leaderboard.sqlite",
             .log = [this](const std::string& line) {
                 std::lock_guard lock(mutex_);
                 lines_.push_back(line);
             }},
            error);
        EXPECT_TRUE(server_) << error;
        if (!server_) return;
        server_->AddBoard({settings_.leaderboardPublicCode, settings_.leaderboardPrivateCode});
        settings_.settingsServerUrl = server_->Url("");
        settings_.leaderboardUrl = server_->Url("/");
    }

    services::ServicesServer& server() { return *server_; }
    // the built-in settings with both addresses pointing at the server
    const ServiceSettings& settings() const { return settings_; }

    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    size_t Count(std::string_view fragment) const {
        std::lock_guard lock(mutex_);
        size_t n = 0;
        for (const auto& l : lines_) n += l.find(fragment) != std::string::npos;
        return n;
    }
    void ClearLines() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    ServiceSettings settings_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::unique_ptr<services::ServicesServer> server_;
};

// The game's side: what SetUpServices gives the program, with recording device and ad SDKs.
struct GameServices {
    std::shared_ptr<SqlitePrefs> prefs;
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<RecordingDevice> device;
    std::shared_ptr<RecordingAdSdks> ads;
};

inline GameServices WireGameServices(SceneHarness& h, const ServiceSettings& settings) {
    Engine& engine = h.engine();
    GameServices out;
    out.prefs = SqlitePrefs::Open(h.dataDir() / "prefs.sqlite", engine.log);
    out.clock = std::make_shared<ManualClock>(
        DateTime::FromCivil(2026, 3, 2, 12, 0, 0, DateTimeKind::Utc).value_or(DateTime{}));
    out.device = std::shared_ptr<RecordingDevice>(new RecordingDevice(*out.clock),
                                                  [clock = out.clock](RecordingDevice* d) { delete d; });
    out.ads = std::make_shared<RecordingAdSdks>();
    Services& services = engine.services;
    services.prefs = out.prefs;
    services.clock = out.clock;
    services.device = out.device;
    services.http = std::make_shared<CurlHttp>(engine.log);
    services.settings = std::make_shared<const ServiceSettings>(settings);
    services.bannerAds = std::shared_ptr<BannerInterstitialSdk>(out.ads, &out.ads->BannerSdk());
    services.mediationAds = std::shared_ptr<MediationSdk>(out.ads, &out.ads->Mediation());
    services.videoAds = std::shared_ptr<VideoAdSdk>(out.ads, &out.ads->Video());
    return out;
}

// Steps frames until `done` holds, giving the network real time (1 ms a frame); false after
// `seconds` of real time.
inline bool StepUntilAnswered(SceneHarness& h, const std::function<bool()>& done, double seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace sundral::test
