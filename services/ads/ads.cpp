// The ads manager: creation, the settings request and what it decides, the initialisation of the
// SDKs after consent, and the interstitial and rewarded-video moments.
#include "services/ads/ads.h"

#include <fmt/format.h>

#include "core/ad_sdk.h"
#include "core/device.h"
#include "core/engine.h"
#include "core/prefs.h"
#include "profile/pref_keys.h"
#include "services/ads/ad_keys.h"
#include "services/ads/ad_settings.h"
#include "services/ads/consent_state.h"
#include "services/answer_fields.h"
#include "services/service_settings.h"

namespace sundral {

namespace {

// Chooses which ad SDK serves each placement and drives it from start-up to showing. Awake loads
// cached sources and ids, then Start runs a sequence that fetches the server's settings, waits for
// the consent window to close and only then initialises the SDKs. The source numbers, kept in the
// prefs between runs, decide in both the Init and the Show methods where a call goes. Until
// Initialize has run, the Show methods only log and return.
struct SourceKey {
    std::string_view key;
    int Ads::*field;
    // what a stored 0 (a first run) becomes
    int firstRun;
};

// The order matters: SetAdsSource reads entry i from answer field i + 1, so the rows must stay in
// the order banner, interstitial, video, video 2.
constexpr SourceKey kSourceKeys[] = {
    {prefkeys::kBannerSource, &Ads::bannerSource, 1},
    {prefkeys::kInterstitialSource, &Ads::interstitialSource, 1},
    {prefkeys::kVideoSource, &Ads::videoSource, 2},
    {prefkeys::kVideoSource2, &Ads::videoSource2, 2},
};

// An id the server gave that is not of its SDK's form would only make every request fail; the
// one in force stays then.
void UseServerId(Log& log, std::string_view settingKey, const std::string& id, std::string& inForce) {
    if (auto wrong = CheckServiceSettingForm(settingKey, id)) {
        log.Warning(fmt::format("ADS: the settings server's {} {}; the one in force stays", settingKey, *wrong));
        return;
    }
    inForce = id;
}

}  // namespace

Ads::Ads() = default;
Ads::~Ads() = default;

// The table is built on the first call and shared by all Ads objects, so the returned pointer
// stays valid.
const CallTable* Ads::Calls() const {
    static const CallTable table = CallTable::Of<Ads>({
        {"LoadWebSetings", &Ads::LoadWebSetings},
        {"SetAdsSource", &Ads::SetAdsSource},
        {"Initialize", &Ads::Initialize},
        {"ShowInterstitial", &Ads::ShowInterstitial},
        {"ShowVideo", &Ads::ShowVideo},
        {"SetAds", &Ads::SetAds},
        {"KeyFromServer", &Ads::KeyFromServer},
    }, Behaviour::Calls());
    return &table;
}

Prefs& Ads::prefs() { return *engine().services.prefs; }

MediationSdk& Ads::mediation() { return *engine().services.mediationAds; }

bool Ads::OnAndroid() const { return engine().services.device->Platform() == PlatformKind::Android; }

// LoadWebSetings sets ERROR when its request fails, so a failed fetch also keeps this SDK from
// being initialised or played.
bool Ads::VideoSdkUsable() const { return OnAndroid() && state != State::ERROR; }

bool Ads::ConsentFlag() {
    // A stored kResultGdpr of 1 with kResultGdprSdk of 0 counts as a refusal and overrides
    // AgreeBool. With any other pair, AgreeBool alone decides.
    const bool refusedOnScreen =
        prefs().GetInt(prefkeys::kResultGdpr) == 1 && prefs().GetInt(prefkeys::kResultGdprSdk) == 0;
    return ConsentState::Of(engine().runState).AgreeBool && !refusedOnScreen;
}

// ---- Creation --------------------------------------------------------------------------------

void Ads::Awake() {
    Services& services = engine().services;
    const ServiceSettings* settings = services.settings.get();

    // 1. The banner/interstitial SDK, initialised with the app id in force now.
    bannerAds = std::make_unique<BannerAdsWrapper>(services.bannerAds, log(), PelmoKeys::Of(engine()).androidAppID,
                                                   settings ? settings->AdTestDevices() : std::vector<std::string>{});

    // 2. The mediation listener, the SDK's permission requests, its own checks off.
    mediationAds = std::make_shared<TessaroDemo>(log(), TessaroKey::Of(engine()).key);
    // The listener has to exist by now; InitMediation later registers the same object for each ad
    // type.
    mediation().RequestPermissions(mediationAds);
    mediation().DisableLocationPermissionCheck();
    mediation().DisableWriteExternalStorageCheck();

    // 3. The settings request's address.
    const AdsKey& adsKey = AdsKey::Of(engine());
    URL = adsKey.URL;
    bundle = adsKey.bundle;
    androidDrovikKey = adsKey.androidDrovikKey;
    numberOfSource = 3;
    state = State::None;
    // URL was reset to the bare address above, so running these steps again does not append the
    // query twice.
    URL = URL + "?bundle=" + UrlEncode(bundle);

    // 4. The cached sources; a first run's 0 becomes the default and is kept.
    Prefs& store = prefs();
    for (const SourceKey& source : kSourceKeys) {
        int value = store.GetInt(source.key);
        if (value == 0) {
            value = source.firstRun;
            store.SetInt(source.key, value);
        }
        // Writes through the row's member pointer. A stored video source of 0, for example, is
        // saved as 2 and videoSource becomes 2.
        this->*source.field = value;
    }

    // 5. The cached server-given ids, or the ones in force.
    if (store.HasKey(prefkeys::kKeyFromServer)) {
        // Testing one key is enough, because KeyFromServer stores all four together.
        keyFromServer = store.GetString(prefkeys::kKeyFromServer);
        pelmoAppId = store.GetString(prefkeys::kPelmoAppId);
        pelmoBanner = store.GetString(prefkeys::kPelmoBanner);
        pelmoInterstitial = store.GetString(prefkeys::kPelmoInterstitial);
    } else {
        const PelmoKeys& keys = PelmoKeys::Of(engine());
        keyFromServer = "no";
        pelmoAppId = keys.androidAppID;
        pelmoBanner = keys.androidBannerKey;
        pelmoInterstitial = keys.androidInterstitialKey;
    }
}

void Ads::Start() { StartSequence(SetAds()); }

// ---- Settings --------------------------------------------------------------------------------

Sequence Ads::SetAds() {
    // Returns after a failed fetch too, so the SDKs are still initialised, from the cached
    // sources.
    co_await LoadWebSetings();
    while (true) {
        // Tested before the first wait, so a window already closed costs no delay; otherwise it is
        // polled every 0.1 seconds. Waiting matters because InitMediation passes the consent flag
        // on to the SDK.
        if (ConsentState::Of(engine().runState).windowClosed) {
            log().Info("reklama inicializacija");
            Initialize();
            co_return;
        }
        co_await Wait(0.1f);
    }
}

Sequence Ads::LoadWebSetings() {
    www = engine().services.http->Get(URL);
    const HttpResult result = co_await www;
    if (result.Failed()) {
        // Only a failed request sets ERROR. An answer of the wrong form leaves state alone, so the
        // video SDK stays usable then.
        state = State::ERROR;
        log().Warning("ADS: the ad settings could not be fetched; the cached ones apply");
    } else if (auto usable = UsableAdSettings(result.text)) {
        values = std::move(usable);
    } else {
        log().Warning("ADS: the ad settings answer is not of the ad form; the cached settings apply");
    }
    // values may still hold an earlier good answer when this fetch brought none; that one is then
    // applied again.
    if (values && !values->empty() && values->front() == "ad") {
        SetAdsSource();
        KeyFromServer();
    }
    // Set on every path, so it means the fetch has finished, not that it succeeded.
    settingsLoaded_ = true;
}

void Ads::SetAdsSource() {
    // This can be called by name through the call table, so it may run before an answer has
    // arrived.
    if (!values) return;
    // With ad|3|x|1|9 and numberOfSource 3, the banner source becomes 3 and the video source 1,
    // both saved; the interstitial and second video sources keep their values.
    for (size_t i = 0; i < std::size(kSourceKeys); ++i) {
        const auto source = SourceField(*values, i + 1, numberOfSource);
        if (!source) continue;
        this->*kSourceKeys[i].field = *source;
        prefs().SetInt(kSourceKeys[i].key, *source);
    }
    const NetworksOff off = NetworksToSwitchOff(*values);
    netPosition = off.netPosition;
    numOfNet = off.numOfNet;
    for (const std::string& name : off.names) {
        mediation().DisableNetwork(name);
        log().Info(LoggableText(name));
    }
}

void Ads::KeyFromServer() {
    if (!values) return;
    // Seeded with the current values, so a key absent from the answer keeps what it had.
    ServerAdKeys keys{keyFromServer, pelmoAppId, pelmoBanner, pelmoInterstitial};
    ReadServerAdKeys(*values, keys);
    keyFromServer = keys.keyFromServer;
    pelmoAppId = keys.pelmoAppId;
    pelmoBanner = keys.pelmoBanner;
    pelmoInterstitial = keys.pelmoInterstitial;
    Prefs& store = prefs();
    // The ids are cached whatever keyFromServer says; only "yes" lets them replace the ones in
    // force.
    store.SetString(prefkeys::kKeyFromServer, keyFromServer);
    store.SetString(prefkeys::kPelmoAppId, pelmoAppId);
    store.SetString(prefkeys::kPelmoBanner, pelmoBanner);
    store.SetString(prefkeys::kPelmoInterstitial, pelmoInterstitial);
    if (keyFromServer == "yes") {
        // the app id was used at creation already; the unit ids apply to every later request
        PelmoKeys& inForce = PelmoKeys::Of(engine());
        // Each id is checked on its own, so one of the wrong form does not hold back the others.
        UseServerId(log(), "bannerSdkAppId", pelmoAppId, inForce.androidAppID);
        UseServerId(log(), "bannerSdkBannerId", pelmoBanner, inForce.androidBannerKey);
        UseServerId(log(), "bannerSdkInterstitialId", pelmoInterstitial, inForce.androidInterstitialKey);
    }
}

// ---- Initialisation --------------------------------------------------------------------------

void Ads::Initialize() {
    // Opens the gate that ShowInterstitial and ShowVideo test.
    initialized_ = true;
    InitBanner(bannerSource);
    InitInterstitial(interstitialSource);
    InitVideo(videoSource, videoSource2);
}

void Ads::InitMediation(MediationAdType type) {
    // Consent is read here, at each initialisation, and not kept from creation.
    mediation().Initialize(TessaroKey::Of(engine()).key, type, ConsentFlag());
    mediation().RegisterListener(type, mediationAds);
}

void Ads::InitBanner(int source) {
    // Source 1 is the banner SDK; any other value goes to mediation, which must be initialised
    // before it is asked to show.
    if (source == 1) {
        bannerAds->RequestBanner(PelmoKeys::Of(engine()).androidBannerKey);
        return;
    }
    InitMediation(MediationAdType::Banner);
    mediation().Show(MediationAdType::BannerBottom, "default");
}

void Ads::InitInterstitial(int source) {
    if (source == 1) {
        // Loading starts now so that a later ShowInterstitial can find one ready.
        bannerAds->RequestInterstitial(PelmoKeys::Of(engine()).androidInterstitialKey);
        return;
    }
    InitMediation(MediationAdType::Interstitial);
}

void Ads::InitVideo(int source, int source2) {
    // Source 3 with source2 2 sets up the video SDK, where usable, and mediation as the fallback.
    // Source 1 in both sets up nothing.
    if (source == 3) {
        if (VideoSdkUsable()) engine().services.videoAds->Initialize(androidDrovikKey, androidDrovikKey);
    } else if (source != 1) {
        InitMediation(MediationAdType::RewardedVideo);
    }
    if (source2 != 1) InitMediation(MediationAdType::RewardedVideo);
}

// ---- Showing ---------------------------------------------------------------------------------

void Ads::ShowInterstitial() {
    if (!initialized_) {
        log().Info("ADS: no interstitial: the ad SDKs are not initialised yet");
        return;
    }
    if (interstitialSource == 1) {
        if (bannerAds->IsInterstitialLoaded())
            bannerAds->ShowInterstitial();
        else
            log().Info("Interstitial is not ready yet");
        // Requested after either outcome, with the id in force at this moment, so a server id
        // taken over since the last request applies here.
        bannerAds->RequestInterstitial(PelmoKeys::Of(engine()).androidInterstitialKey);
        return;
    }
    // A precached ad does not count as ready: it leads to a Cache call, and nothing is shown this
    // time.
    if (mediation().IsLoaded(MediationAdType::Interstitial) && !mediation().IsPrecache(MediationAdType::Interstitial))
        mediation().Show(MediationAdType::Interstitial);
    else
        mediation().Cache(MediationAdType::Interstitial);
}

void Ads::ShowVideo() {
    if (!initialized_) {
        log().Info("ADS: no video: the ad SDKs are not initialised yet");
        return;
    }
    // Source 1 means no video at all, whatever videoSource2 says.
    if (videoSource == 1) return;
    if (videoSource == 3) {
        VideoAdSdk& video = *engine().services.videoAds;
        if (VideoSdkUsable() && video.IsAdAvailable()) {
            video.PlayAd({.incentivized = false, .userName = ""});
            return;
        }
        // Reached when the video SDK cannot play. With videoSource2 at 2 the call falls through to
        // mediation; with 1 or 3 it ends without a video.
        if (videoSource2 != 2) return;
    }
    mediation().Show(MediationAdType::RewardedVideo);
}

}  // namespace sundral
