// Recording device, notifications and ad SDK roles.
#include "platform/headless/recording_services.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/desktop/desktop_device.h"

namespace sundral {

// Stands in for the device, the notifications and the ad SDKs by writing down what was asked of
// them. Most calls are appended as text to a list in the order they came, and some also leave
// their arguments in fields for closer inspection. The ad roles share the state of the one
// RecordingAdSdks that owns them. Nothing loads or fires by itself: questions such as whether an
// ad is loaded are answered from fields that outside code sets.
bool RecordingDevice::OpenUrl(std::string_view url) {
    requestedUrls.emplace_back(url);
    if (!IsOpenableUrl(url)) return false;
    openedUrls.emplace_back(url);
    return true;
}

void RecordingNotifications::ScheduleRepeating(const LocalNotification& notification) {
    calls.push_back("schedule " + std::to_string(notification.id));
    // A second schedule with the same id replaces the first here, while the list of calls keeps
    // both.
    scheduled[notification.id] = notification;
}

void RecordingNotifications::Cancel(int id) {
    calls.push_back("cancel " + std::to_string(id));
    // Erasing an unknown id does nothing, yet the call has been recorded all the same.
    scheduled.erase(id);
}

// ---- Ad SDK roles ----------------------------------------------------------------------------

class RecordingAdSdks::BannerRole final : public BannerInterstitialSdk {
public:
    // Only the reference is stored, since the roles are built in the owner's own initialiser list.
    explicit BannerRole(RecordingAdSdks& r) : r_(r) {}
    void Initialize(std::string_view appId) override { r_.calls.push_back(fmt::format("banner.Initialize({})", appId)); }
    void SetEventHandler(AdEventHandler handler) override {
        r_.calls.push_back("banner.SetEventHandler");
        // The role never calls the handler; it is left in the owner so that outside code can fire
        // events through it.
        r_.bannerEventHandler = std::move(handler);
    }
    void ShowBanner(std::string_view adUnitId, const AdRequest& request) override {
        r_.calls.push_back(fmt::format("banner.ShowBanner({})", adUnitId));
        // LoadInterstitial writes the same field, so it holds the request of whichever call came
        // last.
        r_.lastRequest = request;
    }
    void LoadInterstitial(std::string_view adUnitId, const AdRequest& request) override {
        r_.calls.push_back(fmt::format("banner.LoadInterstitial({})", adUnitId));
        r_.lastRequest = request;
    }
    // Answered from a field that LoadInterstitial does not touch. The question itself is not
    // recorded, so polling does not fill the list of calls.
    bool IsInterstitialLoaded() const override { return r_.interstitialLoaded; }
    void ShowInterstitial() override { r_.calls.push_back("banner.ShowInterstitial"); }

private:
    RecordingAdSdks& r_;
};

class RecordingAdSdks::MediationRole final : public MediationSdk {
public:
    explicit MediationRole(RecordingAdSdks& r) : r_(r) {}
    void Initialize(std::string_view appKey, MediationAdType type, bool consent) override {
        // fmt writes the consent as true or false, so the entry ends in ", true)" or ", false)".
        r_.calls.push_back(fmt::format("mediation.Initialize({}, {}, {})", appKey, EnumName(type), consent));
    }
    void RegisterListener(MediationAdType type, std::weak_ptr<MediationListener> listener) override {
        r_.calls.push_back(fmt::format("mediation.RegisterListener({})", EnumName(type)));
        // Filed under the exact type given, so listeners for Banner and BannerBottom stay in
        // separate lists, unlike in HouseAds.
        r_.listeners[type].push_back(std::move(listener));
    }
    void Show(MediationAdType type, std::string_view placement) override {
        // An empty placement is left out along with its comma, so the two forms of the call give
        // different texts.
        r_.calls.push_back(placement.empty() ? fmt::format("mediation.Show({})", EnumName(type))
                                             : fmt::format("mediation.Show({}, {})", EnumName(type), placement));
    }
    bool IsLoaded(MediationAdType type) const override {
        // A type without an entry counts as not loaded, and find leaves the map unchanged.
        auto it = r_.mediationLoaded.find(type);
        return it != r_.mediationLoaded.end() && it->second;
    }
    bool IsPrecache(MediationAdType type) const override {
        auto it = r_.mediationPrecache.find(type);
        return it != r_.mediationPrecache.end() && it->second;
    }
    void Cache(MediationAdType type) override { r_.calls.push_back(fmt::format("mediation.Cache({})", EnumName(type))); }
    void DisableNetwork(std::string_view network) override {
        r_.calls.push_back(fmt::format("mediation.DisableNetwork({})", network));
        r_.disabledNetworks.emplace_back(network);
    }
    // The listener is dropped, so no permission result follows from this role.
    void RequestPermissions(std::weak_ptr<MediationListener>) override {
        r_.calls.push_back("mediation.RequestPermissions");
    }
    void DisableLocationPermissionCheck() override { r_.calls.push_back("mediation.DisableLocationPermissionCheck"); }
    void DisableWriteExternalStorageCheck() override {
        r_.calls.push_back("mediation.DisableWriteExternalStorageCheck");
    }

private:
    RecordingAdSdks& r_;
};

class RecordingAdSdks::VideoRole final : public VideoAdSdk {
public:
    explicit VideoRole(RecordingAdSdks& r) : r_(r) {}
    void Initialize(std::string_view androidAppId, std::string_view iosAppId) override {
        r_.calls.push_back(fmt::format("video.Initialize({}, {})", androidAppId, iosAppId));
    }
    bool IsAdAvailable() const override { return r_.videoAvailable; }
    void PlayAd(const VideoAdOptions& options) override {
        // The user name is put in quotes, so an empty one still shows up in the entry, as user="".
        r_.calls.push_back(fmt::format("video.PlayAd(incentivized={}, user=\"{}\")", options.incentivized,
                                       options.userName));
    }

private:
    RecordingAdSdks& r_;
};

RecordingAdSdks::RecordingAdSdks()
    : banner_(std::make_unique<BannerRole>(*this)), mediation_(std::make_unique<MediationRole>(*this)),
      video_(std::make_unique<VideoRole>(*this)) {}

// Defined where the role classes are complete, which deleting them through their owning pointers
// requires.
RecordingAdSdks::~RecordingAdSdks() = default;

BannerInterstitialSdk& RecordingAdSdks::BannerSdk() { return *banner_; }
MediationSdk& RecordingAdSdks::Mediation() { return *mediation_; }
VideoAdSdk& RecordingAdSdks::Video() { return *video_; }

size_t RecordingAdSdks::Count(std::string_view call) const {
    // Compares whole entries, arguments included: "mediation.RequestPermissions" matches as it
    // stands, but "banner.ShowBanner" finds nothing without its ad unit in brackets.
    return size_t(std::count(calls.begin(), calls.end(), call));
}

}  // namespace sundral
