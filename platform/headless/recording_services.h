// Recording stand-ins for the device, local notifications and the three ad SDK roles, for tests
// of game code: each records what it is asked in order, and its answers (reachability, platform,
// ad availability) are plain fields a test sets.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ad_sdk.h"
#include "core/clock.h"
#include "core/device.h"
#include "core/notifications.h"

namespace sundral {

class RecordingDevice final : public Device {
public:
    explicit RecordingDevice(const Clock& clock) : clock_(clock) {}

    PlatformKind Platform() const override { return platform; }
    Vec2 ScreenSize() const override { return screenSize; }
    void SetKeepScreenAwake(bool keepAwake) override { keepScreenAwake = keepAwake; }
    bool KeepScreenAwake() const override { return keepScreenAwake; }
    // records every link asked for; opens (and returns true for) the same ones a real device does
    bool OpenUrl(std::string_view url) override;
    bool IsInternetReachable() const override { return reachable; }
    void Quit() override { ++quitCount; }
    DateTime LocalNow() const override { return clock_.NowLocal(); }

    PlatformKind platform = PlatformKind::Other;
    Vec2 screenSize{480, 800};
    bool keepScreenAwake = false;
    bool reachable = true;
    int quitCount = 0;
    // every link asked for, opened or refused
    std::vector<std::string> requestedUrls;
    std::vector<std::string> openedUrls;

private:
    const Clock& clock_;
};

class RecordingNotifications final : public Notifications {
public:
    void ScheduleRepeating(const LocalNotification& notification) override;
    void Cancel(int id) override;

    // "schedule 1", "cancel 1", ... in call order
    std::vector<std::string> calls;
    std::map<int, LocalNotification> scheduled;
};

// One recorder for all three roles, so a test sees their calls in one order:
// "banner.Initialize(app)", "mediation.Show(RewardedVideo)", "video.PlayAd", ...
class RecordingAdSdks {
public:
    RecordingAdSdks();
    ~RecordingAdSdks();
    RecordingAdSdks(const RecordingAdSdks&) = delete;
    RecordingAdSdks& operator=(const RecordingAdSdks&) = delete;

    BannerInterstitialSdk& BannerSdk();
    MediationSdk& Mediation();
    VideoAdSdk& Video();

    // answers the SDKs give
    bool interstitialLoaded = false;
    std::map<MediationAdType, bool> mediationLoaded;
    std::map<MediationAdType, bool> mediationPrecache;
    bool videoAvailable = false;

    std::vector<std::string> calls;
    // the last request the banner SDK was given, with its ad unit
    AdRequest lastRequest;
    std::vector<std::string> disabledNetworks;
    // what the mediation SDK holds, to check registration and lifetimes
    std::map<MediationAdType, std::vector<std::weak_ptr<MediationListener>>> listeners;
    AdEventHandler bannerEventHandler;

    size_t Count(std::string_view call) const;

private:
    class BannerRole;
    class MediationRole;
    class VideoRole;
    std::unique_ptr<BannerRole> banner_;
    std::unique_ptr<MediationRole> mediation_;
    std::unique_ptr<VideoRole> video_;
};

}  // namespace sundral
