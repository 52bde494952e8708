// The ads manager `Ads`: shows the banner, interstitials and rewarded videos through the three
// ad SDK roles (core/ad_sdk.h). Which SDK serves which placement comes from the settings
// server's answer, fetched at every start and cached in the store. The profile attaches it to
// its own object when it is made, so there is one per app run and its sequences go on across
// scene loads. Nothing is requested of an SDK until the consent step of the run is over
// (ConsentState::windowClosed); the consent flag passed to the mediation SDK is the player's.
//
// Ad sources: 1 = the banner/interstitial SDK, 3 = the video-ad SDK (videos only, and only on
// Android while the settings request has not failed), anything else = the mediation SDK.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/behaviour.h"
#include "core/enum_names.h"
#include "core/http.h"
#include "services/ads/ad_sdk_wrappers.h"

namespace sundral {

class Prefs;

class Ads : public Behaviour {
public:
    enum class State { None = 0, WaitingForResponse = 1, ERROR = 2, OK = 3 };

    Ads();
    ~Ads() override;

    // made at creation
    std::unique_ptr<BannerAdsWrapper> bannerAds;
    std::shared_ptr<TessaroDemo> mediationAds;
    // ad source of each placement, 1 to numberOfSource
    int bannerSource = 0;
    int interstitialSource = 0;
    int videoSource = 0;
    // fallback source of rewarded videos
    int videoSource2 = 0;
    int numberOfSource = 0;
    // index of the last "net" field of the answer and the count after it
    int netPosition = 0;
    int numOfNet = 0;
    // the settings request's address, "?bundle=" and the URL-encoded bundle included
    std::string URL;
    std::string bundle;
    std::string androidDrovikKey;
    // "yes" when the server-given banner SDK ids are to be used
    std::string keyFromServer;
    std::string pelmoAppId;
    std::string pelmoBanner;
    std::string pelmoInterstitial;
    State state = State::None;
    // the last usable settings answer split at "|"; empty until one arrived
    std::optional<std::vector<std::string>> values;
    // the settings request in flight (or done)
    HttpFuture www;

    // Creation: the SDK wrapper and listener, the address, the cached sources and ids.
    void Awake() override;
    // Starts SetAds.
    void Start() override;

    virtual Sequence LoadWebSetings();
    virtual void SetAdsSource();
    virtual void InitVideo(int source, int source2);
    virtual void InitBanner(int source);
    virtual void InitInterstitial(int source);
    virtual void Initialize();
    virtual void ShowInterstitial();
    virtual void ShowVideo();
    // The settings, then every 0.1 s a look at the consent step; Initialize() once it is over.
    virtual Sequence SetAds();
    virtual void KeyFromServer();

    // Initialize() has run in this app run.
    bool IsInitialized() const { return initialized_; }
    // The settings request of this run has been answered, or has failed.
    bool HasLoadedSettings() const { return settingsLoaded_; }
    // The consent flag the mediation SDK is given now: the panel's consent, unless the player
    // said "No" on the consent screen.
    bool ConsentFlag();

    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "Ads"; }

private:
    // the engine's services (never missing)
    Prefs& prefs();
    MediationSdk& mediation();
    bool OnAndroid() const;
    // the video-ad SDK may be used: Android, and the settings request has not failed
    bool VideoSdkUsable() const;
    void InitMediation(MediationAdType type);

    bool initialized_ = false;
    bool settingsLoaded_ = false;
};

template <>
struct EnumNames<Ads::State> {
    static constexpr std::pair<Ads::State, std::string_view> entries[] = {
        {Ads::State::None, "None"},
        {Ads::State::WaitingForResponse, "WaitingForResponse"},
        {Ads::State::ERROR, "ERROR"},
        {Ads::State::OK, "OK"},
    };
};

}  // namespace sundral
