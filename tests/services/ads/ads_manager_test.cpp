// The ads manager over whole app runs: creation, the settings request against a real server (or
// none), the wait for consent, initialisation through the three SDK roles, and the interstitial
// and video moments.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "services/ads/ad_keys.h"
#include "fixtures/temp_folder.h"
#include "tests/services/ads/ads_world.h"

namespace sundral::test {
namespace {

// These ids have to keep this form. A server id of another form is passed over for the built-in
// one, as AServerIdOfTheWrongFormIsNotUsed shows, and the tests that expect these values would
// then fail.
constexpr const char* kServerAppId = "ca-app-pub-1111222233334444~5555666677";
constexpr const char* kServerBanner = "ca-app-pub-1111222233334444/0000000001";
constexpr const char* kServerInterstitial = "ca-app-pub-1111222233334444/0000000002";

// Appends name and value pairs to an answer, all split by "|". The head "ad|1|1|2|2" becomes
// "ad|1|1|2|2|keyFromServer|yes|pelmoAppId|..." and so on through the interstitial id.
std::string WithIds(std::string_view head) {
    return fmt::format("{}|keyFromServer|yes|pelmoAppId|{}|pelmoBanner|{}|pelmoInterstitial|{}", head, kServerAppId,
                       kServerBanner, kServerInterstitial);
}

// Starts from the shipped data on each call and replaces only the body for this game's bundle, so
// nothing from an earlier body carries over. The tests call it before they make the AdsRun whose
// request should receive the body.
void Answer(LocalServicesFixture& services, const std::string& body) {
    services::ServicesData data = ShippedServicesData();
    data.adSettings[services.settings().bundle] = body;
    services.server().SetAnswers(data);
}

TEST(AdsManager, CreationInitialisesTheBannerSdkAsksForPermissionsAndRequestsNothingElse) {
    TempFolder folder;
    LocalServicesFixture services(folder.Path());
    AdsRun run(folder.Path(), services.settings());
    const ServiceSettings& s = services.settings();
    // The whole list is compared, so an extra call or a changed order fails too. The banner SDK
    // gets its app id here, before any settings answer is awaited.
    EXPECT_EQ(run.sdks().calls, (std::vector<std::string>{
                                    "banner.Initialize(" + s.bannerSdkAppId + ")",
                                    "banner.SetEventHandler",
                                    "mediation.RequestPermissions",
                                    "mediation.DisableLocationPermissionCheck",
                                    "mediation.DisableWriteExternalStorageCheck",
                                }));
    Ads& ads = run.ads();
    // The checks from here on read the manager without waiting for the settings answer, so they
    // describe its starting values.
    EXPECT_EQ(ads.URL, s.settingsServerUrl + "/slots/kelmor-ads.php?bundle=com.sundral.slots");
    EXPECT_EQ(ads.numberOfSource, 3);
    EXPECT_EQ(ads.mediationAds->appKey, s.mediationAppKey);
    EXPECT_EQ(ads.keyFromServer, "no");
    EXPECT_EQ(ads.pelmoBanner, s.bannerSdkBannerId);
    EXPECT_EQ(run.prefs().GetInt(prefkeys::kVideoSource2), 2) << "a first run's 0 is written back as its default";

    // the listener only logs the permission answers
    ads.mediationAds->OnPermissionResult("ACCESS_COARSE_LOCATION", true);
    ads.mediationAds->OnPermissionResult("WRITE_EXTERNAL_STORAGE", false);
    EXPECT_TRUE(run.h.log().Contains("ACCESS_COARSE_LOCATION permission granted"));
    EXPECT_TRUE(run.h.log().Contains("WRITE_EXTERNAL_STORAGE permission grant refused"));
}

TEST(AdsManager, AConsentStepThatNeverEndsMeansNoAdRequestAtAll) {
    TempFolder folder;
    LocalServicesFixture services(folder.Path());
    AdsRun run(folder.Path(), services.settings());
    // The settings have arrived, which leaves the consent step as the one thing holding
    // initialisation back.
    ASSERT_TRUE(run.AwaitSettings());
    // Creation makes SDK calls of its own, so the check is that this count does not grow, not that
    // the list is empty.
    const size_t creationCalls = run.sdks().calls.size();
    run.h.StepSeconds(30);
    run.ads().ShowInterstitial();
    run.ads().ShowVideo();
    EXPECT_FALSE(run.ads().IsInitialized());
    EXPECT_EQ(run.sdks().calls.size(), creationCalls) << "nothing is asked of an SDK before consent";
    EXPECT_TRUE(run.h.log().Contains("no interstitial: the ad SDKs are not initialised yet"));
    EXPECT_TRUE(run.h.log().Contains("no video: the ad SDKs are not initialised yet"));
    // This is the line logged when initialisation runs; the last tests of this file's consent
    // handling count it too.
    EXPECT_FALSE(run.h.log().Contains("reklama inicializacija"));
}

TEST(AdsManager, WithNoServerTheFirstRunUsesTheBannerSdkWithBuiltInIdsAndNoVideoSdk) {
    TempFolder folder;
    const ServiceSettings settings = SettingsWithoutServer();
    AdsRun run(folder.Path(), settings);
    // Android is set on purpose: the video SDK is initialised only there, so its absence from the
    // list below comes from the chosen sources and not from the platform.
    run.game.device->platform = PlatformKind::Android;
    ASSERT_TRUE(run.AwaitSettings());
    // AwaitSettings also succeeds when the request has failed. It waits for the request to end,
    // and the state tells how it ended.
    EXPECT_EQ(run.ads().state, Ads::State::ERROR);
    // Drops the calls made at creation, so the list below holds initialisation alone.
    run.sdks().calls.clear();
    ASSERT_TRUE(run.CloseConsentAndInitialize());
    EXPECT_TRUE(run.h.log().Contains("reklama inicializacija"));
    // The rewarded-video pair is expected twice, and the exact comparison would fail if one were
    // dropped. The closing `true` in the mediation calls is the consent passed on.
    EXPECT_EQ(run.sdks().calls, (std::vector<std::string>{
                                    "banner.ShowBanner(" + settings.bannerSdkBannerId + ")",
                                    "banner.LoadInterstitial(" + settings.bannerSdkInterstitialId + ")",
                                    "mediation.Initialize(" + settings.mediationAppKey + ", RewardedVideo, true)",
                                    "mediation.RegisterListener(RewardedVideo)",
                                    "mediation.Initialize(" + settings.mediationAppKey + ", RewardedVideo, true)",
                                    "mediation.RegisterListener(RewardedVideo)",
                                }));
    // every request carries the game's targeting
    const AdRequest& request = run.sdks().lastRequest;
    EXPECT_EQ(request.testDevices, settings.AdTestDevices());
    EXPECT_EQ(request.testDevices.size(), 2u);
    EXPECT_EQ(request.keywords, std::vector<std::string>{"game"});
    EXPECT_EQ(request.gender, AdGender::Male);
    ASSERT_TRUE(request.birthday);
    // The birthday is compared through its civil date, field by field, so the check does not
    // depend on how the instant is stored.
    EXPECT_EQ(request.birthday->ToCivil().year, 1985);
    EXPECT_EQ(request.birthday->ToCivil().month, 1);
    EXPECT_EQ(request.birthday->ToCivil().day, 1);
    EXPECT_FALSE(request.childDirected);
    EXPECT_EQ(request.extras, (std::vector<std::pair<std::string, std::string>>{{"color_bg", "9B30FF"}}));
}

TEST(AdsManager, MediationPlacementsAndTheVideoSdkOnlyOnAndroid) {
    TempFolder folder;
    LocalServicesFixture services(folder.Path());
    // With this answer the banner and the interstitial come from mediation, while videos use the
    // video SDK on Android and mediation on both platforms.
    Answer(services, "ad|2|2|3|2");
    for (PlatformKind platform : {PlatformKind::Android, PlatformKind::Other}) {
        SCOPED_TRACE(EnumName(platform));
        // A new folder for each platform keeps settings stored by the first pass out of the
        // second.
        TempFolder runFolder;
        AdsRun run(runFolder.Path(), services.settings());
        run.game.device->platform = platform;
        ASSERT_TRUE(run.AwaitSettings());
        run.sdks().calls.clear();
        // Consent is refused here, which is why the mediation calls below end in `false`.
        // Initialisation still goes ahead.
        ASSERT_TRUE(run.CloseConsentAndInitialize(false));
        const std::string key = services.settings().mediationAppKey;
        std::vector<std::string> expected{
            "mediation.Initialize(" + key + ", Banner, false)",
            "mediation.RegisterListener(Banner)",
            "mediation.Show(BannerBottom, default)",
            "mediation.Initialize(" + key + ", Interstitial, false)",
            "mediation.RegisterListener(Interstitial)",
        };
        // The video SDK comes after the interstitial and before the rewarded videos. The list is
        // compared in order, so this push has to stay between them.
        if (platform == PlatformKind::Android)
            expected.push_back(fmt::format("video.Initialize({0}, {0})", services.settings().videoAdAppId));
        expected.push_back("mediation.Initialize(" + key + ", RewardedVideo, false)");
        expected.push_back("mediation.RegisterListener(RewardedVideo)");
        EXPECT_EQ(run.sdks().calls, expected);
    }
}

TEST(AdsManager, ServerIdsApplyToLaterRequestsAndComeBackOnlyWithAnAdAnswer) {
    // `folder` is shared by the three runs below and carries the cached ids from one to the next.
    // The server keeps its files in a folder of its own.
    TempFolder folder, services_folder;
    LocalServicesFixture services(services_folder.Path());
    const ServiceSettings& builtIn = services.settings();
    Answer(services, WithIds("ad|1|1|2|2"));
    {
        AdsRun run(folder.Path(), services.settings());
        ASSERT_TRUE(run.AwaitSettings());
        EXPECT_EQ(PelmoKeys::Of(run.h.engine()).androidBannerKey, kServerBanner);
        EXPECT_EQ(PelmoKeys::Of(run.h.engine()).androidAppID, kServerAppId);
        EXPECT_EQ(run.sdks().calls.front(), "banner.Initialize(" + builtIn.bannerSdkAppId + ")")
            << "the app id was used before the answer came";
        // Only calls made after the answer are kept, since those are the ones that must use the
        // server's ids.
        run.sdks().calls.clear();
        ASSERT_TRUE(run.CloseConsentAndInitialize());
        EXPECT_EQ(run.sdks().calls.front(), std::string("banner.ShowBanner(") + kServerBanner + ")");
        EXPECT_EQ(run.sdks().calls.at(1), std::string("banner.LoadInterstitial(") + kServerInterstitial + ")");
    }
    // next run: any "ad" answer brings the cached ids back
    Answer(services, "ad|1|1|2|2");
    {
        AdsRun run(folder.Path(), services.settings());
        // Read before the answer is awaited: the cached choice is already back when the manager
        // has been created.
        EXPECT_EQ(run.ads().keyFromServer, "yes");
        EXPECT_EQ(run.ads().pelmoBanner, kServerBanner);
        ASSERT_TRUE(run.AwaitSettings());
        run.sdks().calls.clear();
        ASSERT_TRUE(run.CloseConsentAndInitialize());
        EXPECT_EQ(run.sdks().calls.front(), std::string("banner.ShowBanner(") + kServerBanner + ")");
    }
    // a failed request: the built-in ids
    {
        // Only the server address changes. The cached ids are still in the folder, so the built-in
        // banner below shows that a failed request sets them aside.
        ServiceSettings offline = services.settings();
        offline.settingsServerUrl = SettingsWithoutServer().settingsServerUrl;
        AdsRun run(folder.Path(), offline);
        ASSERT_TRUE(run.AwaitSettings());
        run.sdks().calls.clear();
        ASSERT_TRUE(run.CloseConsentAndInitialize());
        EXPECT_EQ(run.sdks().calls.front(), "banner.ShowBanner(" + builtIn.bannerSdkBannerId + ")");
    }
}

TEST(AdsManager, AServerIdOfTheWrongFormIsNotUsed) {
    TempFolder folder;
    LocalServicesFixture services(folder.Path());
    Answer(services, "ad|1|1|2|2|keyFromServer|yes|pelmoBanner|not-an-ad-unit");
    AdsRun run(folder.Path(), services.settings());
    ASSERT_TRUE(run.AwaitSettings());
    // The malformed banner id is replaced by the built-in one although the answer says "yes" to
    // server keys, and the log names the setting concerned.
    EXPECT_EQ(PelmoKeys::Of(run.h.engine()).androidBannerKey, services.settings().bannerSdkBannerId);
    EXPECT_TRUE(run.h.log().Contains("bannerSdkBannerId is not of the form"));
}

TEST(AdsManager, TheMediationSdkGetsNoConsentAfterTheScreensNo) {
    struct Case {
        bool agreeBool;
        int resultGdpr;
        int resultGdprSdk;
        bool consent;
    };
    // Consent needs `agreeBool`, and a `resultGdpr` of 1 also needs `resultGdprSdk` to be 1. So
    // {true, 1, 0} gives false while {true, 0, 0} gives true, and with `agreeBool` false neither
    // of the stored results tested turns it back on.
    const Case cases[] = {
        {true, 1, 1, true}, {true, 1, 0, false}, {true, 0, 0, true}, {false, 1, 1, false}, {false, 1, 0, false},
    };
    TempFolder services_folder;
    LocalServicesFixture services(services_folder.Path());
    // Banner and interstitial both come from mediation, so each row can check the consent flag on
    // two separate Initialize calls.
    Answer(services, "ad|2|2|2|1");
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("AgreeBool {} result_gdpr {} result_gdpr_sdk {}", c.agreeBool, c.resultGdpr, c.resultGdprSdk));
        TempFolder folder;
        AdsRun run(folder.Path(), services.settings());
        // The stored results are set before the consent window closes, because initialisation
        // follows the closing and has to find them in place.
        run.prefs().SetInt(prefkeys::kResultGdpr, c.resultGdpr);
        run.prefs().SetInt(prefkeys::kResultGdprSdk, c.resultGdprSdk);
        ASSERT_TRUE(run.AwaitSettings());
        ASSERT_TRUE(run.CloseConsentAndInitialize(c.agreeBool));
        const std::string key = services.settings().mediationAppKey;
        EXPECT_EQ(run.sdks().Count(fmt::format("mediation.Initialize({}, Banner, {})", key, c.consent)), 1u);
        EXPECT_EQ(run.sdks().Count(fmt::format("mediation.Initialize({}, Interstitial, {})", key, c.consent)), 1u);
    }
}

// A run initialised with the given sources, its SDK calls cleared.
struct InitialisedRun {
    // The settings request is over before any value is set. It fails, since there is no server,
    // and that outcome would otherwise overwrite the state chosen here. Sources, state and
    // platform must all be set before consent closes, because initialisation picks its SDKs from
    // them.
    InitialisedRun(int interstitial, int video, int video2, Ads::State state, PlatformKind platform)
        : run(folder.Path(), SettingsWithoutServer()) {
        run.game.device->platform = platform;
        run.AwaitSettings();
        Ads& ads = run.ads();
        ads.interstitialSource = interstitial;
        ads.videoSource = video;
        ads.videoSource2 = video2;
        ads.state = state;
        run.CloseConsentAndInitialize();
        run.sdks().calls.clear();
    }
    // Must stay declared before `run`: members are built in declaration order, and `run` is
    // constructed from this folder's path. Destruction goes in reverse, so the run ends while its
    // folder still exists.
    TempFolder folder;
    AdsRun run;
};

TEST(AdsManager, ShowVideoBySourceVideoAdAvailabilityAndState) {
    struct Case {
        int video;
        int video2;
        bool available;
        Ads::State state;
        PlatformKind platform;
        std::vector<std::string> calls;
    };
    const std::string play = "video.PlayAd(incentivized=false, user=\"\")";
    const std::string mediation = "mediation.Show(RewardedVideo)";
    const auto A = PlatformKind::Android;
    const auto OK = Ads::State::None, ERR = Ads::State::ERROR;
    // Source 1 shows nothing and source 2 goes to mediation whatever the state. Source 3 plays
    // through the video SDK only with a video available, no ERROR state and Android; failing any
    // of these, `video2` decides: 2 falls back to mediation, 1 shows nothing. So {3, 2, false, OK,
    // A} gives mediation and {3, 1, false, OK, A} gives no call.
    const Case cases[] = {
        {1, 2, true, OK, A, {}},
        {1, 1, true, OK, A, {}},
        {2, 2, true, OK, A, {mediation}},
        {2, 1, false, ERR, A, {mediation}},
        {3, 2, true, OK, A, {play}},
        {3, 1, true, OK, A, {play}},
        {3, 2, false, OK, A, {mediation}},
        {3, 1, false, OK, A, {}},
        {3, 2, true, ERR, A, {mediation}},
        {3, 1, true, ERR, A, {}},
        // the video-ad SDK never plays off Android
        {3, 2, true, OK, PlatformKind::Other, {mediation}},
        {3, 1, true, OK, PlatformKind::Other, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("video {} / {}, available {}, state {}, {}", c.video, c.video2, c.available,
                                 EnumName(c.state), EnumName(c.platform)));
        InitialisedRun r(1, c.video, c.video2, c.state, c.platform);
        // Availability is set after initialisation, so the result depends on what ShowVideo finds
        // when it is called.
        r.run.sdks().videoAvailable = c.available;
        r.run.ads().ShowVideo();
        EXPECT_EQ(r.run.sdks().calls, c.calls);
    }
}

TEST(AdsManager, ShowInterstitialByLoadedStateAndSource) {
    // `loaded` and `precache` describe what the SDK reports at the moment of the call.
    // `notReadyLogged` is true in one row only, where source 1 has nothing loaded.
    struct Case {
        int source;
        bool loaded;
        bool precache;
        std::vector<std::string> calls;
        bool notReadyLogged;
    };
    const std::string reload = "banner.LoadInterstitial(" + BuiltInServiceSettings().bannerSdkInterstitialId + ")";
    // Source 1 requests the next interstitial in both cases, after showing one or in place of it.
    // Source 2 shows only an ad that is loaded and not a precache; otherwise it asks mediation to
    // cache one and shows nothing on this call. Source 3 with a loaded ad goes to mediation as
    // well.
    const Case cases[] = {
        {1, true, false, {"banner.ShowInterstitial", reload}, false},
        {1, false, false, {reload}, true},
        {2, true, false, {"mediation.Show(Interstitial)"}, false},
        {2, true, true, {"mediation.Cache(Interstitial)"}, false},
        {2, false, false, {"mediation.Cache(Interstitial)"}, false},
        {3, true, false, {"mediation.Show(Interstitial)"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("source {}, loaded {}, precache {}", c.source, c.loaded, c.precache));
        InitialisedRun r(c.source, 2, 2, Ads::State::None, PlatformKind::Other);
        RecordingAdSdks& sdks = r.run.sdks();
        // Both SDKs are given the same loaded state, so the calls that follow differ by source
        // alone.
        sdks.interstitialLoaded = c.loaded;
        sdks.mediationLoaded[MediationAdType::Interstitial] = c.loaded;
        sdks.mediationPrecache[MediationAdType::Interstitial] = c.precache;
        r.run.ads().ShowInterstitial();
        EXPECT_EQ(sdks.calls, c.calls);
        EXPECT_EQ(r.run.h.log().Contains("Interstitial is not ready yet"), c.notReadyLogged);
    }
}

TEST(AdsManager, InitialisationWaitsForConsentAcrossSceneLoadsAndRunsOnce) {
    TempFolder folder;
    LocalServicesFixture services(folder.Path());
    AdsRun run(folder.Path(), services.settings());
    ASSERT_TRUE(run.AwaitSettings());
    // The scene changes while the manager is still waiting, which would end the wait if it
    // belonged to the scene.
    run.h.LoadScene("Elsewhere", [](Scene&) {});
    run.h.StepSeconds(1);
    EXPECT_FALSE(run.ads().IsInitialized());
    // Only the closing is set and the answer is left as it was: the wait is for the window to
    // close, not for a yes.
    run.consent().windowClosed = true;
    // A quarter of a second has to be enough for the waiting manager to notice the closing and
    // initialise.
    run.h.StepSeconds(0.25);
    EXPECT_TRUE(run.ads().IsInitialized()) << "the manager lives on the profile, across scene loads";
    // Further time after initialisation, so that a wait that kept running would log its line a
    // second time.
    run.h.StepSeconds(1);
    EXPECT_EQ(run.h.log().Count("reklama inicializacija"), 1u);
}

TEST(AdsManager, TheMediationKeyIsNeverLogged) {
    TempFolder folder;
    LocalServicesFixture services(folder.Path());
    // All sources are set to 2, so mediation is initialised with the key and then used for a video
    // and an interstitial. The search below therefore covers the steps where the key is in use.
    Answer(services, "ad|2|2|2|2");
    AdsRun run(folder.Path(), services.settings());
    ASSERT_TRUE(run.AwaitSettings());
    ASSERT_TRUE(run.CloseConsentAndInitialize());
    run.ads().ShowVideo();
    run.ads().ShowInterstitial();
    for (const LogLine& line : run.h.log().Lines())
        EXPECT_EQ(line.text.find(services.settings().mediationAppKey), std::string::npos) << line.text;
}

}  // namespace
}  // namespace sundral::test
