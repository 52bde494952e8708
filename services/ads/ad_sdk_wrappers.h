// What the ads manager holds of two SDKs: the banner/interstitial SDK wrapper (initialised when
// it is made, its ad events only logged, every ad request carrying the same targeting) and the
// mediation SDK's listener `TessaroDemo` (logs its events and permission answers, changes no
// game state; a finished rewarded video grants nothing through it).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ad_sdk.h"

namespace sundral {

class Log;

// Every ad request the banner/interstitial SDK is given: two test devices (from the settings),
// the keyword "game", male, born 1985-01-01, not child-directed, "color_bg" = "9B30FF".
AdRequest GameAdRequest(std::vector<std::string> testDevices);

class BannerAdsWrapper {
public:
    // Initialises the SDK with `appId` and subscribes the logging handler.
    BannerAdsWrapper(std::shared_ptr<BannerInterstitialSdk> sdk, Log& log, std::string_view appId,
                     std::vector<std::string> testDevices);

    // A standard banner at the bottom for the ad unit, loaded and shown (any earlier one destroyed).
    void RequestBanner(std::string_view adUnitId);
    // A fresh interstitial for the ad unit, loading (any earlier one destroyed).
    void RequestInterstitial(std::string_view adUnitId);
    bool IsInterstitialLoaded() const;
    void ShowInterstitial();

private:
    std::shared_ptr<BannerInterstitialSdk> sdk_;
    AdRequest request_;
};

class TessaroDemo final : public MediationListener {
public:
    TessaroDemo(Log& log, std::string key) : appKey(std::move(key)), log_(log) {}

    // the mediation SDK's app key (a secret: never logged)
    std::string appKey;

    void OnAdEvent(MediationAdType type, std::string_view event) override;
    void OnPermissionResult(std::string_view permission, bool granted) override;

private:
    Log& log_;
};

}  // namespace sundral
