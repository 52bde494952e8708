// House ads: the desktop's stand-in for all three ad SDK roles. It shows the game's own
// promotions: a 320 × 50 banner strip at the bottom of the screen, an interstitial card over
// the game with a close button, and a rewarded-video card that can be closed once its countdown
// has run out. The state is plain data (HouseAdsView) for the renderer to draw; Update(dt)
// advances loading and countdowns, PressAt(point) handles the pointer. Everything is logged.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ad_sdk.h"
#include "core/math.h"

namespace sundral {

class Log;

struct HouseAdBanner {
    // screen pixels, origin bottom-left
    Rect rect;
    std::string text;
};

struct HouseAdCard {
    Rect rect;
    Rect closeButton;
    std::string title;
    std::string text;
    // seconds until the close button works; 0 once it does
    float secondsLeft = 0;

    bool IsClosable() const { return secondsLeft <= 0; }
};

struct HouseAdsView {
    Vec2 screenSize;
    std::optional<HouseAdBanner> banner;
    std::optional<HouseAdCard> interstitial;
    std::optional<HouseAdCard> video;
};

struct HouseAdsOptions {
    Vec2 screenSize{480, 800};
    // how long an ad takes to "load" after it was asked for
    float loadSeconds = 0.5f;
    // how long a rewarded video runs before it can be closed
    float videoSeconds = 5.0f;
};

class HouseAds {
public:
    explicit HouseAds(Log& log, HouseAdsOptions options = {});
    ~HouseAds();
    HouseAds(const HouseAds&) = delete;
    HouseAds& operator=(const HouseAds&) = delete;

    BannerInterstitialSdk& BannerSdk();
    MediationSdk& Mediation();
    VideoAdSdk& Video();

    void SetScreenSize(Vec2 size);
    // loading, countdowns and the delivery of ad events (never inside the SDK calls themselves)
    void Update(float dt);
    // true when the press belongs to an ad (a card is up, or the banner was hit), so the game
    // should not act on it; a press on a closable card's close button closes the card
    bool PressAt(Vec2 screenPoint);

    const HouseAdsView& View() const { return view_; }
    // an interstitial or video card covers the game
    bool IsCovering() const { return view_.interstitial || view_.video; }

private:
    class BannerRole;
    class MediationRole;
    class VideoRole;
    friend class BannerRole;
    friend class MediationRole;
    friend class VideoRole;

    enum class Source { BannerSdk, Mediation, VideoSdk };
    struct PendingEvent {
        Source source;
        MediationAdType type;
        std::string placement;
        std::string name;
    };

    void ShowBannerStrip(Source source);
    bool ShowInterstitialCard(Source source);
    bool ShowVideoCard(Source source);
    void Layout();
    void Emit(Source source, MediationAdType type, std::string name);
    void DeliverEvents();
    std::string NextPromotion();

    Log& log_;
    HouseAdsOptions options_;
    HouseAdsView view_;
    std::unique_ptr<BannerRole> banner_;
    std::unique_ptr<MediationRole> mediation_;
    std::unique_ptr<VideoRole> video_;
    // who shows the card that is up, for its events
    Source interstitialSource_ = Source::BannerSdk;
    Source videoSource_ = Source::Mediation;
    std::vector<PendingEvent> events_;
    size_t promotion_ = 0;
};

}  // namespace sundral
