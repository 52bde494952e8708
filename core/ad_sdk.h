// The three ad SDK roles the ads manager works with, reduced to the operations it relies on:
// a banner and interstitial SDK, an ad-mediation SDK and a video-ad SDK. Which concrete SDK
// fills a role is the platform's business (house ads on the desktop).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/date_time.h"
#include "core/enum_names.h"

namespace sundral {

// ---- Banner and interstitial SDK -------------------------------------------------------------

enum class AdGender { Unknown, Male, Female };

// What every ad request carries (targeting and test set-up chosen by the ads manager).
struct AdRequest {
    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    AdGender gender = AdGender::Unknown;
    std::optional<DateTime> birthday;
    bool childDirected = false;
    std::vector<std::pair<std::string, std::string>> extras;
};

// An ad event as the SDK reports it ("loaded", "failed to load", "opened", "closed", ...), for
// the log; `placement` is "banner", "interstitial" or "rewarded video".
struct AdEvent {
    std::string placement;
    std::string name;
};
using AdEventHandler = std::function<void(const AdEvent&)>;

class BannerInterstitialSdk {
public:
    virtual ~BannerInterstitialSdk() = default;
    virtual void Initialize(std::string_view appId) = 0;
    virtual void SetEventHandler(AdEventHandler handler) = 0;
    // A standard banner (320 × 50) at the bottom of the screen for the ad unit, loaded with the
    // request and shown; any earlier banner is destroyed first.
    virtual void ShowBanner(std::string_view adUnitId, const AdRequest& request) = 0;
    // Creates and starts loading an interstitial; any earlier one is destroyed first.
    virtual void LoadInterstitial(std::string_view adUnitId, const AdRequest& request) = 0;
    virtual bool IsInterstitialLoaded() const = 0;
    virtual void ShowInterstitial() = 0;
};

// ---- Ad-mediation SDK ------------------------------------------------------------------------

// The mediation SDK's ad types as its API numbers them.
enum class MediationAdType : int {
    Interstitial = 3,
    Banner = 4,
    BannerBottom = 8,
    RewardedVideo = 128,
};

template <>
struct EnumNames<MediationAdType> {
    static constexpr std::pair<MediationAdType, std::string_view> entries[] = {
        {MediationAdType::Interstitial, "Interstitial"},
        {MediationAdType::Banner, "Banner"},
        {MediationAdType::BannerBottom, "BannerBottom"},
        {MediationAdType::RewardedVideo, "RewardedVideo"},
    };
};

// Receives the mediation SDK's banner, interstitial and rewarded-video events and the outcome
// of its runtime permission requests.
class MediationListener {
public:
    virtual ~MediationListener() = default;
    virtual void OnAdEvent(MediationAdType type, std::string_view event) = 0;
    // permission as the platform names it, e.g. "ACCESS_COARSE_LOCATION"
    virtual void OnPermissionResult(std::string_view permission, bool granted) = 0;
};

class MediationSdk {
public:
    virtual ~MediationSdk() = default;
    virtual void Initialize(std::string_view appKey, MediationAdType type, bool consent) = 0;
    // Events of this type go to the listener while it lives (the SDK keeps a weak reference).
    virtual void RegisterListener(MediationAdType type, std::weak_ptr<MediationListener> listener) = 0;
    virtual void Show(MediationAdType type, std::string_view placement = {}) = 0;
    virtual bool IsLoaded(MediationAdType type) const = 0;
    // the loaded ad is a low-value precache ad
    virtual bool IsPrecache(MediationAdType type) const = 0;
    virtual void Cache(MediationAdType type) = 0;
    virtual void DisableNetwork(std::string_view network) = 0;
    // asks for the runtime permissions the SDK needs; answers arrive at the listener
    virtual void RequestPermissions(std::weak_ptr<MediationListener> listener) = 0;
    virtual void DisableLocationPermissionCheck() = 0;
    virtual void DisableWriteExternalStorageCheck() = 0;
};

// ---- Video-ad SDK ----------------------------------------------------------------------------

struct VideoAdOptions {
    bool incentivized = false;
    std::string userName;
};

class VideoAdSdk {
public:
    virtual ~VideoAdSdk() = default;
    virtual void Initialize(std::string_view androidAppId, std::string_view iosAppId) = 0;
    virtual bool IsAdAvailable() const = 0;
    virtual void PlayAd(const VideoAdOptions& options) = 0;
};

}  // namespace sundral
