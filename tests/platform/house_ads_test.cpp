// House ads: what each SDK role puts on screen, loading, the video countdown, closing cards,
// events to listeners; and the recording SDKs' settable answers.
#include "platform/desktop/house_ads.h"

#include <gtest/gtest.h>

#include "core/log.h"
#include "platform/headless/recording_services.h"

namespace sundral {
namespace {

// Checks the house ads through the three SDK roles they play: banner and interstitial, mediation,
// and video. A test asks a role to load or show an ad, lets time pass with Run, reads what is on
// screen from View, and presses points with PressAt, whose result tells whether the ad took the
// press. Events come back through a handler or through this probe, which writes them down as text
// in order of arrival. The last test covers the recording SDKs, which note calls and answer as
// told.
class EventProbe final : public MediationListener {
public:
    void OnAdEvent(MediationAdType type, std::string_view event) override {
        events.push_back(std::string(EnumName(type)) + " " + std::string(event));
    }
    void OnPermissionResult(std::string_view permission, bool granted) override {
        events.push_back(std::string(permission) + (granted ? " granted" : " refused"));
    }
    std::vector<std::string> events;
};

class HouseAdsTest : public ::testing::Test {
protected:
    HouseAdsTest() { log.SetEchoToStderr(false); }
    void Run(float seconds) {
        // Small steps as a frame loop would make them. The sum may pass the asked time by about
        // one step, so the tests ask for 0.6 s to get beyond the 0.5 s load and make no claim
        // about the exact moment.
        for (float t = 0; t < seconds; t += 0.1f) ads.Update(0.1f);
    }

    Log log;
    HouseAds ads{log, {.screenSize = {480, 800}, .loadSeconds = 0.5f, .videoSeconds = 5}};
};

TEST_F(HouseAdsTest, TheBannerIsAStandardStripAtTheBottomCentre) {
    ads.BannerSdk().ShowBanner("unit-1", {});
    ASSERT_TRUE(ads.View().banner);
    // The strip is 320 wide and centred: (480 - 320) / 2 = 80, and on the 1024 wide screen below
    // (1024 - 320) / 2 = 352. A y of 0 is the bottom edge.
    EXPECT_EQ(ads.View().banner->rect, Rect(80, 0, 320, 50));
    EXPECT_FALSE(ads.View().banner->text.empty());
    ads.SetScreenSize({1024, 768});
    EXPECT_EQ(ads.View().banner->rect, Rect(352, 0, 320, 50));
    EXPECT_TRUE(ads.PressAt({400, 10}));
    EXPECT_FALSE(ads.PressAt({400, 300})) << "a press above the banner belongs to the game";
    EXPECT_FALSE(ads.IsCovering());
}

TEST_F(HouseAdsTest, AnInterstitialLoadsThenCoversTheGameUntilItsCloseButtonIsPressed) {
    BannerInterstitialSdk& sdk = ads.BannerSdk();
    std::vector<std::string> events;
    sdk.SetEventHandler([&events](const AdEvent& e) { events.push_back(e.placement + " " + e.name); });
    sdk.LoadInterstitial("unit-2", {});
    EXPECT_FALSE(sdk.IsInterstitialLoaded());
    // A show before loading is dropped, not kept for later: the event list at the end starts with
    // the load and holds a single showing.
    sdk.ShowInterstitial();
    EXPECT_FALSE(ads.IsCovering()) << "shown before it loaded";
    Run(0.6f);
    ASSERT_TRUE(sdk.IsInterstitialLoaded());
    sdk.ShowInterstitial();
    ASSERT_TRUE(ads.View().interstitial);
    // A copy, because the card leaves the view when its close button is pressed.
    const HouseAdCard card = *ads.View().interstitial;
    EXPECT_TRUE(ads.PressAt(card.rect.center())) << "the card swallows presses";
    EXPECT_TRUE(ads.IsCovering());
    EXPECT_TRUE(ads.PressAt(card.closeButton.center()));
    EXPECT_FALSE(ads.IsCovering());
    EXPECT_FALSE(sdk.IsInterstitialLoaded()) << "an interstitial shows once";
    // One more frame before the list is compared, so the check holds whether an event is delivered
    // at once or with the next Update.
    ads.Update(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"interstitial loaded", "interstitial shown", "interstitial closed"}));
}

TEST_F(HouseAdsTest, ARewardedVideoClosesOnlyAfterItsCountdown) {
    auto probe = std::make_shared<EventProbe>();
    MediationSdk& mediation = ads.Mediation();
    mediation.Initialize("key", MediationAdType::RewardedVideo, true);
    mediation.RegisterListener(MediationAdType::RewardedVideo, probe);
    Run(0.6f);
    ASSERT_TRUE(mediation.IsLoaded(MediationAdType::RewardedVideo));
    mediation.Show(MediationAdType::RewardedVideo);
    ASSERT_TRUE(ads.View().video);
    const Rect close = ads.View().video->closeButton;
    EXPECT_FLOAT_EQ(ads.View().video->secondsLeft, 5);
    // Two of the five seconds have run, so the press is swallowed but the video stays. The 3.2 s
    // below bring the total past five; even then the video waits for a press and does not close by
    // itself.
    Run(2);
    EXPECT_TRUE(ads.PressAt(close.center()));
    EXPECT_TRUE(ads.View().video) << "closed before the countdown ran out";
    Run(3.2f);
    EXPECT_TRUE(ads.View().video->IsClosable());
    ads.PressAt(close.center());
    EXPECT_FALSE(ads.View().video);
    ads.Update(0.1f);
    // the next video is cached while this one plays
    EXPECT_EQ(probe->events, (std::vector<std::string>{"RewardedVideo loaded", "RewardedVideo shown", "RewardedVideo loaded",
                                                       "RewardedVideo finished", "RewardedVideo closed"}));
}

TEST_F(HouseAdsTest, MediationBannersPermissionsAndAGoneListenerAreHandled) {
    auto probe = std::make_shared<EventProbe>();
    MediationSdk& mediation = ads.Mediation();
    mediation.RequestPermissions(probe);
    mediation.RegisterListener(MediationAdType::Banner, probe);
    mediation.Show(MediationAdType::BannerBottom, "default");
    EXPECT_TRUE(ads.View().banner);
    ads.Update(0.1f);
    EXPECT_EQ(probe->events, (std::vector<std::string>{"ACCESS_COARSE_LOCATION granted", "WRITE_EXTERNAL_STORAGE granted",
                                                       "Banner loaded", "Banner shown"}));
    // This test has meaning only while the ads do not own their listeners; an owning reference
    // would keep the probe alive past this line.
    probe.reset();
    mediation.Show(MediationAdType::BannerBottom, "default");
    ads.Update(0.1f);  // the listener is gone: nothing to call, nothing to crash
    mediation.Show(MediationAdType::Interstitial);
    EXPECT_FALSE(ads.IsCovering()) << "nothing was cached";
}

TEST_F(HouseAdsTest, TheVideoSdkPlaysOnceAnAdIsAvailable) {
    VideoAdSdk& video = ads.Video();
    EXPECT_FALSE(video.IsAdAvailable());
    video.PlayAd({});
    EXPECT_FALSE(ads.View().video);
    video.Initialize("5bd14fafedd4f95465c12d10", "5bd14fafedd4f95465c12d10");
    Run(0.6f);
    ASSERT_TRUE(video.IsAdAvailable());
    video.PlayAd({.incentivized = false, .userName = ""});
    EXPECT_TRUE(ads.View().video);
    EXPECT_TRUE(log.Contains("HOUSE ADS: video shown"));
}

TEST(RecordingAdSdks, RecordsCallsInOrderAndAnswersWhatATestSets) {
    RecordingAdSdks sdks;
    sdks.BannerSdk().Initialize("app");
    sdks.Mediation().Initialize("key", MediationAdType::Banner, false);
    sdks.Mediation().Show(MediationAdType::BannerBottom, "default");
    // Default parameters are written out in the record, as incentivized=false and an empty user.
    sdks.Video().PlayAd({});
    EXPECT_EQ(sdks.calls, (std::vector<std::string>{"banner.Initialize(app)", "mediation.Initialize(key, Banner, false)",
                                                    "mediation.Show(BannerBottom, default)",
                                                    "video.PlayAd(incentivized=false, user=\"\")"}));
    // The earlier Initialize and Show calls load nothing here; an ad counts as loaded once a test
    // sets it.
    EXPECT_FALSE(sdks.Mediation().IsLoaded(MediationAdType::Interstitial));
    sdks.mediationLoaded[MediationAdType::Interstitial] = true;
    sdks.videoAvailable = true;
    EXPECT_TRUE(sdks.Mediation().IsLoaded(MediationAdType::Interstitial));
    EXPECT_TRUE(sdks.Video().IsAdAvailable());
}

}  // namespace
}  // namespace sundral
