// The identifiers filled from the service settings on first use in a run.
#include "services/ads/ad_keys.h"

#include "core/engine.h"
#include "services/service_settings.h"

namespace sundral {

namespace {

// Filled once per run; a run without settings (a test that sets none) gets empty ids and one
// warning, and the SDKs are then asked with empty ids.
struct AdKeysOfRun {
    bool filled = false;
    AdsKey ads;
    PelmoKeys pelmo;
    TessaroKey tessaro;
};

AdKeysOfRun& Keys(Engine& engine) {
    AdKeysOfRun& keys = engine.runState.Get<AdKeysOfRun>();
    if (keys.filled) return keys;
    keys.filled = true;
    const ServiceSettings* settings = engine.services.settings.get();
    if (!settings) {
        engine.log.Warning("ADS: the run has no settings; the ad SDKs get empty identifiers");
        return keys;
    }
    keys.ads = {.URL = settings->AdSettingsUrl(), .bundle = settings->bundle,
                .androidDrovikKey = settings->videoAdAppId};
    keys.pelmo = {.androidBannerKey = settings->bannerSdkBannerId,
                  .androidInterstitialKey = settings->bannerSdkInterstitialId,
                  .androidAppID = settings->bannerSdkAppId};
    keys.tessaro = {.key = settings->mediationAppKey};
    return keys;
}

}  // namespace

const AdsKey& AdsKey::Of(Engine& engine) { return Keys(engine).ads; }
PelmoKeys& PelmoKeys::Of(Engine& engine) { return Keys(engine).pelmo; }
const TessaroKey& TessaroKey::Of(Engine& engine) { return Keys(engine).tessaro; }

}  // namespace sundral
