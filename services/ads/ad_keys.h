// The ads manager's identifiers: the settings request's address, the app's bundle, the ad SDKs'
// app ids, ad-unit ids and app key. They come from the service settings (never from the code)
// and are held in the run state, because the ads manager overwrites the banner SDK's ids at run
// time when the settings server says so; each app run starts again from the settings.
#pragma once

#include <string>

namespace sundral {

class Engine;

// The settings request and the video-ad SDK's id.
struct AdsKey {
    // settings server + "/slots/kelmor-ads.php"
    std::string URL;
    // the app's identifier sent with the settings request
    std::string bundle;
    // the video-ad SDK's Android app id
    std::string androidDrovikKey;

    static const AdsKey& Of(Engine& engine);
};

// The banner/interstitial SDK's ids in force: the settings' values until a settings answer with
// "keyFromServer|yes" replaces them for the rest of the run.
struct PelmoKeys {
    std::string androidBannerKey;
    std::string androidInterstitialKey;
    std::string androidAppID;

    static PelmoKeys& Of(Engine& engine);
};

// The mediation SDK's app key (a secret: never logged).
struct TessaroKey {
    std::string key;

    static const TessaroKey& Of(Engine& engine);
};

}  // namespace sundral
