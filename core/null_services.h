// The services an engine has before the program or a test puts its own in their place: a
// preference store in memory, HTTP that answers every request with an error at once, a device
// with no links and no network, notifications and ad SDKs that do nothing, the system clock
// (and, for sound, the engine's HeadlessAudio). So game code reaches every service without
// checking that it is there.
#pragma once

#include <map>
#include <string>

#include "core/ad_sdk.h"
#include "core/device.h"
#include "core/http.h"
#include "core/notifications.h"
#include "core/prefs.h"

namespace sundral {

class Engine;

// The store of a run that has no file: the game plays on, and nothing outlives the run.
class MemoryPrefs final : public Prefs {
public:
    int GetInt(std::string_view key) const override;
    float GetFloat(std::string_view key) const override;
    std::string GetString(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    bool Save() override { return true; }

private:
    enum class Kind { Int, Float, String };
    struct Value {
        Kind kind = Kind::Int;
        int i = 0;
        float f = 0;
        std::string s;
    };
    std::map<std::string, Value, std::less<>> values_;
};

// Every request is over at once with the error kNoClientError.
class NullHttp final : public Http {
public:
    static constexpr std::string_view kNoClientError = "HTTP: no client in this run";
    HttpFuture Get(std::string_view url) override;
    void Poll() override {}
};

// Platform "Other", the engine's screen, no network, links refused (logged); Quit ends the
// engine's run; the date from the engine's clock.
class NullDevice final : public Device {
public:
    explicit NullDevice(Engine& engine) : engine_(engine) {}

    PlatformKind Platform() const override { return PlatformKind::Other; }
    Vec2 ScreenSize() const override;
    void SetKeepScreenAwake(bool keepAwake) override { keepAwake_ = keepAwake; }
    bool KeepScreenAwake() const override { return keepAwake_; }
    bool OpenUrl(std::string_view url) override;
    bool IsInternetReachable() const override { return false; }
    void Quit() override;
    DateTime LocalNow() const override;

private:
    Engine& engine_;
    bool keepAwake_ = false;
};

class NullNotifications final : public Notifications {
public:
    void ScheduleRepeating(const LocalNotification&) override {}
    void Cancel(int) override {}
};

// The three ad roles with nothing to show: nothing ever loads, showing does nothing.
class NullBannerInterstitialSdk final : public BannerInterstitialSdk {
public:
    void Initialize(std::string_view) override {}
    void SetEventHandler(AdEventHandler) override {}
    void ShowBanner(std::string_view, const AdRequest&) override {}
    void LoadInterstitial(std::string_view, const AdRequest&) override {}
    bool IsInterstitialLoaded() const override { return false; }
    void ShowInterstitial() override {}
};

class NullMediationSdk final : public MediationSdk {
public:
    void Initialize(std::string_view, MediationAdType, bool) override {}
    void RegisterListener(MediationAdType, std::weak_ptr<MediationListener>) override {}
    void Show(MediationAdType, std::string_view) override {}
    bool IsLoaded(MediationAdType) const override { return false; }
    bool IsPrecache(MediationAdType) const override { return false; }
    void Cache(MediationAdType) override {}
    void DisableNetwork(std::string_view) override {}
    void RequestPermissions(std::weak_ptr<MediationListener>) override {}
    void DisableLocationPermissionCheck() override {}
    void DisableWriteExternalStorageCheck() override {}
};

class NullVideoAdSdk final : public VideoAdSdk {
public:
    void Initialize(std::string_view, std::string_view) override {}
    bool IsAdAvailable() const override { return false; }
    void PlayAd(const VideoAdOptions&) override {}
};

}  // namespace sundral
