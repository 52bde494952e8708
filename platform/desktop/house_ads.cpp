// House ads: the three SDK roles, their simulated loading, and the cards they put on screen.
#include "platform/desktop/house_ads.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "core/log.h"

namespace sundral {
namespace {

// Plays three ad SDK roles over one shared view, one event queue and one rotation of promotions.
// Calls on a role start a loading countdown or put a banner or card into the view, and Emit queues
// what happened. Update advances the countdowns and delivers the queue last, so listeners are
// called from there and not from inside Show or PressAt. Interstitial and video cards exclude each
// other, while a banner can stay up beside either.
constexpr float kBannerWidth = 320, kBannerHeight = 50;
constexpr float kCardWidth = 400, kCardHeight = 600;
constexpr float kCloseSize = 44, kCloseMargin = 8;

constexpr const char* kPromotions[] = {
    "Sundral Slots: a free bonus every three hours",
    "Try the Cascade machine: symbols that explode!",
    "Climb the leaderboard with your balance",
    "Spin the wheel of fortune in the bonus rotation",
};

std::string_view PlacementOf(MediationAdType type) {
    switch (type) {
        case MediationAdType::Interstitial: return "interstitial";
        case MediationAdType::RewardedVideo: return "rewarded video";
        default: return "banner";
    }
}

// the banner listener hears both banner types
MediationAdType ListenerTypeOf(MediationAdType type) {
    // Used both when registering and when delivering, so a listener registered for BannerBottom is
    // found by an event of type Banner.
    return type == MediationAdType::BannerBottom ? MediationAdType::Banner : type;
}

// A countdown to "loaded"; nullopt while nothing was asked for.
struct Loading {
    // Set only while loading. Start refuses when an ad is loaded, and Advance clears this as it
    // sets loaded, so the two never hold together.
    std::optional<float> secondsLeft;
    bool loaded = false;

    void Start(float seconds) {
        // Asking again neither restarts a running countdown nor discards a loaded ad. To begin
        // afresh, callers first assign an empty Loading.
        if (!loaded && !secondsLeft) secondsLeft = seconds;
    }
    // true on the step that finishes loading
    bool Advance(float dt) {
        if (!secondsLeft) return false;
        *secondsLeft -= dt;
        // With 0.5 s to load and steps of 0.2 s, 0.3 and 0.1 remain after two steps, and the third
        // step finishes the loading.
        if (*secondsLeft > 0) return false;
        // With the countdown cleared, later steps return false, so "loaded" is reported once per
        // ad.
        secondsLeft.reset();
        loaded = true;
        return true;
    }
};

}  // namespace

// ---- Banner and interstitial role ------------------------------------------------------------

class HouseAds::BannerRole final : public BannerInterstitialSdk {
public:
    // The role only stores the reference, because HouseAds is still being constructed at this
    // point. HouseAds cannot be copied or moved, so the reference stays valid for the role's life.
    explicit BannerRole(HouseAds& ads) : ads_(ads) {}

    void Initialize(std::string_view appId) override {
        ads_.log_.Info("HOUSE ADS: banner SDK initialised with app id " + std::string(appId));
    }
    void SetEventHandler(AdEventHandler handler) override { handler_ = std::move(handler); }
    void ShowBanner(std::string_view adUnitId, const AdRequest&) override {
        ads_.log_.Info("HOUSE ADS: banner requested for ad unit " + std::string(adUnitId));
        // A banner has no loading phase: the strip goes up within this call, and its events follow
        // at the next delivery.
        ads_.ShowBannerStrip(Source::BannerSdk);
    }
    void LoadInterstitial(std::string_view adUnitId, const AdRequest&) override {
        ads_.log_.Info("HOUSE ADS: interstitial requested for ad unit " + std::string(adUnitId));
        // The reset makes Start take effect, so each request begins a full countdown, even when an
        // interstitial was already loaded. Cache in the mediation role differs: it leaves a loaded
        // ad alone.
        interstitial_ = {};
        interstitial_.Start(ads_.options_.loadSeconds);
    }
    bool IsInterstitialLoaded() const override { return interstitial_.loaded; }
    void ShowInterstitial() override {
        if (!interstitial_.loaded) {
            ads_.log_.Info("HOUSE ADS: interstitial shown before it loaded; nothing to show");
            return;
        }
        // A loaded interstitial serves one showing; the next needs another LoadInterstitial.
        interstitial_ = {};
        ads_.ShowInterstitialCard(Source::BannerSdk);
    }

    void Update(float dt) {
        // The event is queued here and delivered in the same HouseAds::Update, which empties the
        // queue after the roles have advanced.
        if (interstitial_.Advance(dt)) ads_.Emit(Source::BannerSdk, MediationAdType::Interstitial, "loaded");
    }
    void Deliver(const AdEvent& event) const {
        if (handler_) handler_(event);
    }

private:
    HouseAds& ads_;
    AdEventHandler handler_;
    Loading interstitial_;
};

// ---- Mediation role --------------------------------------------------------------------------

class HouseAds::MediationRole final : public MediationSdk {
public:
    explicit MediationRole(HouseAds& ads) : ads_(ads) {}

    void Initialize(std::string_view appKey, MediationAdType type, bool consent) override {
        // the app key stays out of the log like every other key
        ads_.log_.Info(fmt::format("HOUSE ADS: mediation initialised for {} ({} app key, consent {})",
                                   PlacementOf(type), appKey.empty() ? "no" : "with", consent ? "yes" : "no"));
        // Only these two types go through the loading cache; banners are shown on request without
        // it.
        if (type == MediationAdType::Interstitial || type == MediationAdType::RewardedVideo) Cache(type);
    }
    void RegisterListener(MediationAdType type, std::weak_ptr<MediationListener> listener) override {
        // The pointer is weak, so registering does not keep a listener alive. One type can have
        // several listeners.
        listeners_[ListenerTypeOf(type)].push_back(std::move(listener));
    }
    void Show(MediationAdType type, std::string_view placement) override {
        ads_.log_.Info(fmt::format("HOUSE ADS: mediation asked to show {} ({})", PlacementOf(type),
                                   placement.empty() ? "no placement" : placement));
        if (type == MediationAdType::Banner || type == MediationAdType::BannerBottom) {
            ads_.ShowBannerStrip(Source::Mediation);
            return;
        }
        // A type that was never cached gets an idle entry here, which counts as not loaded and
        // takes the failure path below.
        Loading& loading = cache_[type];
        if (!loading.loaded) {
            ads_.Emit(Source::Mediation, type, "failed to show: not loaded");
            return;
        }
        // Start ignores a loaded entry, so without this reset the Cache call below would not begin
        // a new countdown.
        loading = {};
        const bool shown = type == MediationAdType::Interstitial ? ads_.ShowInterstitialCard(Source::Mediation)
                                                                  : ads_.ShowVideoCard(Source::Mediation);
        // The next ad starts loading while this one is on screen, so the game need not call Cache
        // after each showing.
        if (shown) Cache(type);
    }
    bool IsLoaded(MediationAdType type) const override {
        // Uses find because operator[] would add an entry, which a const method cannot do.
        auto it = cache_.find(type);
        return it != cache_.end() && it->second.loaded;
    }
    bool IsPrecache(MediationAdType) const override { return false; }
    void Cache(MediationAdType type) override { cache_[type].Start(ads_.options_.loadSeconds); }
    void DisableNetwork(std::string_view network) override {
        ads_.log_.Info("HOUSE ADS: mediation network switched off: " + std::string(network));
    }
    void RequestPermissions(std::weak_ptr<MediationListener> listener) override {
        // The answer comes in the next Update, not inside this call.
        permissionListeners_.push_back(std::move(listener));
    }
    void DisableLocationPermissionCheck() override {}
    void DisableWriteExternalStorageCheck() override {}

    void Update(float dt) {
        for (auto& [type, loading] : cache_)
            if (loading.Advance(dt)) ads_.Emit(Source::Mediation, type, "loaded");
        // the desktop withholds neither permission
        for (auto& weak : permissionListeners_) {
            if (auto listener = weak.lock()) {
                listener->OnPermissionResult("ACCESS_COARSE_LOCATION", true);
                listener->OnPermissionResult("WRITE_EXTERNAL_STORAGE", true);
            }
        }
        permissionListeners_.clear();
    }
    void Deliver(MediationAdType type, std::string_view name) {
        auto it = listeners_.find(ListenerTypeOf(type));
        if (it == listeners_.end()) return;
        // Dead registrations are dropped here, when an event for their type arrives.
        std::erase_if(it->second, [](const auto& weak) { return weak.expired(); });
        // a copy: a listener may register another one while it hears this event
        const auto listeners = it->second;
        // lock() keeps the listener alive during its call and skips one that died after the copy
        // was made. The listener gets the event's own type, not the folded one used for the
        // lookup.
        for (const auto& weak : listeners)
            if (auto listener = weak.lock()) listener->OnAdEvent(type, name);
    }

private:
    HouseAds& ads_;
    std::map<MediationAdType, std::vector<std::weak_ptr<MediationListener>>> listeners_;
    std::vector<std::weak_ptr<MediationListener>> permissionListeners_;
    std::map<MediationAdType, Loading> cache_;
};

// ---- Video role ------------------------------------------------------------------------------

class HouseAds::VideoRole final : public VideoAdSdk {
public:
    explicit VideoRole(HouseAds& ads) : ads_(ads) {}

    void Initialize(std::string_view androidAppId, std::string_view iosAppId) override {
        // The second id is added only when it differs: "a" and "a" log as "a", while "a" and "b"
        // log as "a / b".
        ads_.log_.Info("HOUSE ADS: video SDK initialised with app id " + std::string(androidAppId) +
                       (iosAppId == androidAppId ? "" : " / " + std::string(iosAppId)));
        initialized_ = true;
        video_.Start(ads_.options_.loadSeconds);
    }
    bool IsAdAvailable() const override { return video_.loaded; }
    void PlayAd(const VideoAdOptions& options) override {
        if (!video_.loaded) {
            ads_.log_.Info("HOUSE ADS: video SDK has no ad to play");
            return;
        }
        ads_.log_.Info(options.incentivized ? "HOUSE ADS: playing an incentivised video"
                                            : "HOUSE ADS: playing a video");
        video_ = {};
        // The reset above lets Start take effect, so the next video loads while this one's card is
        // up.
        if (ads_.ShowVideoCard(Source::VideoSdk)) video_.Start(ads_.options_.loadSeconds);
    }

    void Update(float dt) {
        // This role has no listener to tell, so readiness is only logged, and the game asks
        // through IsAdAvailable.
        if (initialized_ && video_.Advance(dt)) ads_.log_.Info("HOUSE ADS: video SDK has an ad ready");
    }

private:
    HouseAds& ads_;
    bool initialized_ = false;
    Loading video_;
};

// ---- HouseAds --------------------------------------------------------------------------------

HouseAds::HouseAds(Log& log, HouseAdsOptions options)
    : log_(log), options_(options), banner_(std::make_unique<BannerRole>(*this)),
      mediation_(std::make_unique<MediationRole>(*this)), video_(std::make_unique<VideoRole>(*this)) {
    view_.screenSize = options_.screenSize;
}

// Defined here because the unique_ptr members need the complete role classes to delete them, and
// the header only declares those.
HouseAds::~HouseAds() = default;

BannerInterstitialSdk& HouseAds::BannerSdk() { return *banner_; }
MediationSdk& HouseAds::Mediation() { return *mediation_; }
VideoAdSdk& HouseAds::Video() { return *video_; }

void HouseAds::SetScreenSize(Vec2 size) {
    view_.screenSize = size;
    Layout();
}

std::string HouseAds::NextPromotion() {
    // One counter serves banners, interstitials and videos alike. With four texts, the fifth
    // showing of any kind starts again at the first.
    const std::string text = kPromotions[promotion_ % std::size(kPromotions)];
    ++promotion_;
    return text;
}

void HouseAds::ShowBannerStrip(Source source) {
    // Replacing a strip reports the old one as destroyed before the "loaded" and "shown" of the
    // new one.
    if (view_.banner) Emit(source, MediationAdType::Banner, "destroyed");
    view_.banner = HouseAdBanner{{}, NextPromotion()};
    Layout();
    log_.Info("HOUSE ADS: banner shown: " + view_.banner->text);
    Emit(source, MediationAdType::Banner, "loaded");
    Emit(source, MediationAdType::Banner, "shown");
}

bool HouseAds::ShowInterstitialCard(Source source) {
    if (IsCovering()) {
        log_.Info("HOUSE ADS: interstitial not shown: another card is up");
        return false;
    }
    // The last field is the countdown: 0 makes this card closable from the start, whereas a video
    // card begins at videoSeconds.
    view_.interstitial = HouseAdCard{{}, {}, "Sundral Slots", NextPromotion(), 0};
    // Kept because PressAt must address the "closed" event to the role that asked for the card.
    interstitialSource_ = source;
    Layout();
    log_.Info("HOUSE ADS: interstitial shown: " + view_.interstitial->text);
    Emit(source, MediationAdType::Interstitial, "shown");
    return true;
}

bool HouseAds::ShowVideoCard(Source source) {
    if (IsCovering()) {
        log_.Info("HOUSE ADS: video not shown: another card is up");
        return false;
    }
    view_.video = HouseAdCard{{}, {}, "Rewarded video", NextPromotion(), options_.videoSeconds};
    videoSource_ = source;
    Layout();
    log_.Info("HOUSE ADS: video shown: " + view_.video->text);
    Emit(source, MediationAdType::RewardedVideo, "shown");
    return true;
}

void HouseAds::Layout() {
    const Vec2 s = view_.screenSize;
    if (view_.banner) view_.banner->rect = {(s.x - kBannerWidth) * 0.5f, 0, kBannerWidth, kBannerHeight};
    // the card keeps the 2:3 shape of its art (400 x 600 at most), so the picture is never squashed
    float h = std::min(s.y * 0.75f, kCardHeight), w = h * kCardWidth / kCardHeight;
    // Narrow screens limit the width instead. At 480 x 800 the card is 400 x 600 and fits within
    // 432; at 400 x 800 the limit is 360, so the card becomes 360 x 540.
    if (w > s.x * 0.9f) {
        w = s.x * 0.9f;
        h = w * kCardHeight / kCardWidth;
    }
    const Rect card{(s.x - w) * 0.5f, (s.y - h) * 0.5f, w, h};
    // With the origin at the bottom left, yMax is the top edge, so the button sits in the top
    // right corner. For the 400 x 600 card on a 480 x 800 screen its corner is at (388, 648).
    const Rect close{card.xMax() - kCloseSize - kCloseMargin, card.yMax() - kCloseSize - kCloseMargin, kCloseSize,
                     kCloseSize};
    for (auto* c : {&view_.interstitial, &view_.video}) {
        if (!*c) continue;
        (*c)->rect = card;
        (*c)->closeButton = close;
    }
}

void HouseAds::Emit(Source source, MediationAdType type, std::string name) {
    events_.push_back({source, type, std::string(PlacementOf(type)), std::move(name)});
}

void HouseAds::DeliverEvents() {
    // delivering may queue more events (a listener asks for the next ad); they wait a frame
    std::vector<PendingEvent> events;
    // After the swap, Emit appends to the now empty events_ and not to the vector being walked,
    // which a push could reallocate.
    events.swap(events_);
    for (const auto& e : events) {
        switch (e.source) {
            case Source::BannerSdk: banner_->Deliver({e.placement, e.name}); break;
            case Source::Mediation: mediation_->Deliver(e.type, e.name); break;
            case Source::VideoSdk: break;
        }
    }
}

void HouseAds::Update(float dt) {
    banner_->Update(dt);
    mediation_->Update(dt);
    video_->Update(dt);
    // Once the countdown is at 0 this block is skipped, so "finished" is sent once. A step longer
    // than the time left is clamped to 0.
    if (view_.video && view_.video->secondsLeft > 0) {
        view_.video->secondsLeft = std::max(0.0f, view_.video->secondsLeft - dt);
        if (view_.video->IsClosable()) Emit(videoSource_, MediationAdType::RewardedVideo, "finished");
    }
    DeliverEvents();
}

bool HouseAds::PressAt(Vec2 p) {
    if (view_.video) {
        if (view_.video->IsClosable() && view_.video->closeButton.Contains(p)) {
            view_.video.reset();
            log_.Info("HOUSE ADS: video closed");
            Emit(videoSource_, MediationAdType::RewardedVideo, "closed");
        }
        // A card takes every press, also outside its rectangle or before the countdown ends, so
        // nothing reaches the game beneath.
        return true;
    }
    if (view_.interstitial) {
        if (view_.interstitial->closeButton.Contains(p)) {
            view_.interstitial.reset();
            log_.Info("HOUSE ADS: interstitial closed");
            Emit(interstitialSource_, MediationAdType::Interstitial, "closed");
        }
        return true;
    }
    // Reached only with no card up, so a banner gets no presses while one covers the game.
    if (view_.banner && view_.banner->rect.Contains(p)) {
        log_.Info("HOUSE ADS: banner pressed: " + view_.banner->text);
        return true;
    }
    return false;
}

}  // namespace sundral
