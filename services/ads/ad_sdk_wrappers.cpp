// The banner/interstitial SDK wrapper and the mediation listener.
#include "services/ads/ad_sdk_wrappers.h"

#include <fmt/format.h>

#include "core/assert.h"
#include "core/log.h"

namespace sundral {

// Builds the one ad request and passes banner and interstitial calls to the SDK with it. The
// constructor makes the request, initialises the SDK and hooks up logging; the request is then
// reused unchanged for each banner or interstitial asked for. The mediation listener stands apart
// and only writes log lines.
AdRequest GameAdRequest(std::vector<std::string> testDevices) {
    AdRequest request;
    request.testDevices = std::move(testDevices);
    request.keywords = {"game"};
    request.gender = AdGender::Male;
    request.birthday = DateTime::FromCivil(1985, 1, 1, 0, 0, 0, DateTimeKind::Unspecified);
    request.childDirected = false;
    request.extras = {{"color_bg", "9B30FF"}};
    return request;
}

BannerAdsWrapper::BannerAdsWrapper(std::shared_ptr<BannerInterstitialSdk> sdk, Log& log, std::string_view appId,
                                   std::vector<std::string> testDevices)
    : sdk_(std::move(sdk)), request_(GameAdRequest(std::move(testDevices))) {
    // Checked before the first use of sdk_, since the next line already calls through it.
    SUNDRAL_ASSERT(sdk_ != nullptr, "the banner wrapper needs the engine's banner SDK (never missing)");
    sdk_->Initialize(appId);
    // The handler captures the log by reference and not the wrapper, so the log must live as long
    // as the SDK can raise events, while the wrapper need not.
    sdk_->SetEventHandler([&log](const AdEvent& event) {
        log.Info(fmt::format("ADS: banner SDK {} {}", event.placement, event.name));
    });
}

void BannerAdsWrapper::RequestBanner(std::string_view adUnitId) { sdk_->ShowBanner(adUnitId, request_); }

void BannerAdsWrapper::RequestInterstitial(std::string_view adUnitId) { sdk_->LoadInterstitial(adUnitId, request_); }

bool BannerAdsWrapper::IsInterstitialLoaded() const { return sdk_->IsInterstitialLoaded(); }

void BannerAdsWrapper::ShowInterstitial() { sdk_->ShowInterstitial(); }

void TessaroDemo::OnAdEvent(MediationAdType type, std::string_view event) {
    log_.Info(fmt::format("ADS: mediation {} {}", EnumName(type), event));
}

void TessaroDemo::OnPermissionResult(std::string_view permission, bool granted) {
    // the four lines the game writes, whatever the platform names
    log_.Info(fmt::format("{} permission {}", permission, granted ? "granted" : "grant refused"));
}

}  // namespace sundral
