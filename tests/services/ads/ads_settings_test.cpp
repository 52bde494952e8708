// The ad-settings answer as the ads manager reads it from a real settings server: sources,
// networks switched off, and the four server-given keys, one row per answer.
#include <gtest/gtest.h>

#include <array>

#include "services/ads/ad_settings.h"
#include "fixtures/temp_folder.h"
#include "tests/services/ads/ads_world.h"

namespace sundral::test {
namespace {

struct SettingsCase {
    const char* body;
    std::array<int, 4> sources;
    std::vector<std::string> networksOff;
    // the keys written after the answer; empty keyFromServer: none written
    std::string keyFromServer;
    std::string pelmoBanner;
};

constexpr const char* kServerBanner = "ca-app-pub-9999888877776666/1111222233";

TEST(AdSettings, EachAnswerSetsItsSourcesNetworksAndKeys) {
    const ServiceSettings builtIn = BuiltInServiceSettings();
    const std::string yes = std::string("ad|2|1|2|2|keyFromServer|yes|pelmoBanner|") + kServerBanner;
    const SettingsCase cases[] = {
        {"ad|1|1|3|2|net|2|networkA|networkB|keyFromServer|no", {1, 1, 3, 2}, {"networkA", "networkB"}, "no",
         builtIn.bannerSdkBannerId},
        {"ad|2|2|3|2", {2, 2, 3, 2}, {}, "no", builtIn.bannerSdkBannerId},
        {"ad|1|1|3|1", {1, 1, 3, 1}, {}, "no", builtIn.bannerSdkBannerId},
        // not an "ad" answer: nothing changes, nothing is written
        {"net|0", {1, 1, 2, 2}, {}, "", ""},
        // a count past the end: the names present
        {"ad|1|1|2|2|net|5|a", {1, 1, 2, 2}, {"a"}, "no", builtIn.bannerSdkBannerId},
        // the last "net" counts
        {"ad|1|1|2|2|net|1|x|net|2|y|z", {1, 1, 2, 2}, {"y", "z"}, "no", builtIn.bannerSdkBannerId},
        {"ad|1|1|2|2|net|-1|a", {1, 1, 2, 2}, {}, "no", builtIn.bannerSdkBannerId},
        {"ad|1|1|2|2|net|many|a", {1, 1, 2, 2}, {}, "no", builtIn.bannerSdkBannerId},
        // a key in the last field changes nothing
        {"ad|3|3|3|3|keyFromServer", {3, 3, 3, 3}, {}, "no", builtIn.bannerSdkBannerId},
        // non-numeric, out of range, missing: each source stays
        {"ad|x|9", {1, 1, 2, 2}, {}, "no", builtIn.bannerSdkBannerId},
        {"ad|0|-2|4| 3 ", {1, 1, 2, 3}, {}, "no", builtIn.bannerSdkBannerId},
        {"ad", {1, 1, 2, 2}, {}, "", ""},
        {"xx|2|2|2|2", {1, 1, 2, 2}, {}, "", ""},
        // later key fields win; the value is the field right after the key
        {"ad|1|1|2|2|keyFromServer|no|keyFromServer|maybe", {1, 1, 2, 2}, {}, "maybe", builtIn.bannerSdkBannerId},
        {yes.c_str(), {2, 1, 2, 2}, {}, "yes", kServerBanner},
    };
    TempFolder folder;
    LocalServicesFixture services(folder.Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        TempFolder runFolder;
        services::ServicesData answers = ShippedServicesData();
        answers.adSettings[builtIn.bundle] = c.body;
        services.server().SetAnswers(answers);

        AdsRun run(runFolder.Path(), services.settings());
        ASSERT_TRUE(run.AwaitSettings());
        Ads& ads = run.ads();
        EXPECT_NE(ads.state, Ads::State::ERROR);
        EXPECT_EQ((std::array{ads.bannerSource, ads.interstitialSource, ads.videoSource, ads.videoSource2}), c.sources);
        EXPECT_EQ((std::array{run.prefs().GetInt(prefkeys::kBannerSource), run.prefs().GetInt(prefkeys::kInterstitialSource),
                              run.prefs().GetInt(prefkeys::kVideoSource), run.prefs().GetInt(prefkeys::kVideoSource2)}),
                  c.sources)
            << "the sources in force are the ones kept";
        EXPECT_EQ(run.sdks().disabledNetworks, c.networksOff);
        EXPECT_EQ(run.prefs().GetString(prefkeys::kKeyFromServer), c.keyFromServer);
        EXPECT_EQ(run.prefs().GetString(prefkeys::kPelmoBanner), c.pelmoBanner);
        for (const auto& name : c.networksOff) EXPECT_TRUE(run.h.log().Contains(name)) << "each name is logged";
    }
}

TEST(AdSettings, TheUsableAnswerNeedsABarAndAFirstFieldAd) {
    EXPECT_FALSE(UsableAdSettings("ad"));
    EXPECT_FALSE(UsableAdSettings(""));
    EXPECT_FALSE(UsableAdSettings("AD|1"));
    EXPECT_FALSE(UsableAdSettings(" ad|1"));
    ASSERT_TRUE(UsableAdSettings("ad|"));
    EXPECT_EQ(*UsableAdSettings("ad||3"), (std::vector<std::string>{"ad", "", "3"}));
}

}  // namespace
}  // namespace sundral::test
