// Service settings: the built-in file, the player's override file, command-line overrides, the
// forms values must have, and the redacted description.
#include "services/service_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/log.h"
#include "fixtures/temp_folder.h"

namespace sundral {
namespace {

// Loads the repository's own services.json, so an edit to that shipped file can fail these tests.
// Each test has its own fixture, with a folder for the player's file and a log that collects the
// loader's messages. The usual path is to write the player's file if one is wanted, call Load,
// then check the returned settings or search the log. Loops that search the log clear it before
// each case, or an earlier case's message could satisfy a later one.
const std::filesystem::path kBuiltIn = std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets/config/services.json";

class ServiceSettingsTest : public ::testing::Test {
protected:
    ServiceSettingsTest() { log.SetEchoToStderr(false); }
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it. Opening truncates, so a second call replaces the first file.
    void WriteUserFile(const std::string& json) { std::ofstream(folder / "services.json") << json; }
    // Without a prior WriteUserFile the second path names no file, and the load must still
    // succeed.
    std::optional<ServiceSettings> Load(std::vector<std::string> overrides = {}) {
        return LoadServiceSettings({kBuiltIn, folder / "services.json", std::move(overrides)}, log);
    }

    TempFolder folder;
    Log log;
};

TEST_F(ServiceSettingsTest, TheBuiltInFileIsCompleteAndOfTheExpectedForms) {
    const auto settings = Load();
    ASSERT_TRUE(settings) << "the built-in file must load on its own";
    EXPECT_EQ(ValidateServiceSettings(*settings), std::nullopt);
    // Expected addresses are built from the loaded values, so a new host in the file needs no
    // change here. The path brings its own leading slash.
    EXPECT_EQ(settings->AdSettingsUrl(), settings->settingsServerUrl + "/slots/kelmor-ads.php");
    EXPECT_EQ(settings->CountryCheckUrl(), settings->settingsServerUrl + "/slots/country-code.php");
    EXPECT_EQ(settings->StorePageUrl(PlatformKind::Android), "market://details?id=" + settings->bundle);
    EXPECT_EQ(settings->StorePageUrl(PlatformKind::Other), settings->storeWebUrl + "?id=" + settings->bundle);
}

TEST_F(ServiceSettingsTest, TheCommandLineOverridesThePlayersFileWhichOverridesTheBuiltInOnes) {
    // The server address is set in both layers and the bundle only here, so the result shows a
    // merge key by key: the command line takes the address while "user.bundle" survives.
    WriteUserFile(R"({"settingsServerUrl": "http://user.example:1", "bundle": "user.bundle"})");
    const auto settings = Load({"settingsServerUrl=http://cli.example:2", "leaderboardPublicCode=cli-code"});
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->settingsServerUrl, "http://cli.example:2");
    EXPECT_EQ(settings->bundle, "user.bundle");
    EXPECT_EQ(settings->leaderboardPublicCode, "cli-code");
    EXPECT_EQ(settings->AdSettingsUrl(), "http://cli.example:2/slots/kelmor-ads.php");
}

TEST_F(ServiceSettingsTest, AFaultyPlayersFileIsSkippedWholeWithAWarning) {
    // The first case pairs a good bundle with a bad address: the good half must not be applied
    // either. The last is valid JSON but not an object.
    for (const char* json : {R"({"bundle": "half.applied", "leaderboardUrl": "http://no-slash"})",
                             R"({"bundle": "x", "typoKey": "y"})", R"({"bundle": 5})", "not json", "[1]"}) {
        SCOPED_TRACE(json);
        log.Clear();
        WriteUserFile(json);
        const auto settings = Load();
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->bundle, "com.sundral.slots");
        EXPECT_TRUE(log.Contains("the file is ignored"));
    }
}

TEST_F(ServiceSettingsTest, AFileFaultIsOneLineNamingTheKeyAsAPointer) {
    struct Case {
        const char* json;
        const char* message;
    };
    // A slash separates the parts of a JSON pointer, so one inside a key becomes ~1. The parsed
    // key of the third case holds a real line feed, written as \x0A to keep the message on one
    // line.
    const Case cases[] = {
        {R"({"typoKey": "y"})", "services.json:/typoKey: is not a setting"},
        {R"({"a/b": "y"})", "services.json:/a~1b: is not a setting"},
        {R"({"line\nfeed": "y"})", R"(services.json:/line\x0Afeed: is not a setting)"},
        {"not json", "services.json:/: is not valid JSON"},
    };
    for (const Case& c : cases) {
        ServiceSettings settings;
        // An accepted text gives no message, which value_or turns into a plain mismatch.
        EXPECT_EQ(ApplyServiceSettingsJson(settings, c.json, "services.json").value_or(""), c.message) << c.json;
    }
}

TEST_F(ServiceSettingsTest, ABadCommandLineOverrideStopsTheLoadWithTheKeyNamed) {
    struct Case {
        const char* pair;
        const char* message;
    };
    // Unlike a faulty player's file, one bad pair leaves no settings at all. "EMULATOR," counts as
    // two entries, the second empty.
    const Case cases[] = {
        {"noEquals", "\"noEquals\" is not of the form key=value"},
        {"colour=red", "unknown setting \"colour\""},
        {"leaderboardUrl=http://x.example", "\"leaderboardUrl\" is not an http or https address ending in \"/\""},
        {"videoAdAppId=abc", "\"videoAdAppId\" is not 24 hexadecimal characters"},
        {"bannerSdkBannerId=ca-app-pub-1234~5678", "\"bannerSdkBannerId\" is not of the form"},
        {"bundle=", "\"bundle\" is empty"},
        {"adTestDevices=EMULATOR,,B52", "\"adTestDevices\" has an empty entry"},
        {"adTestDevices=EMULATOR,", "\"adTestDevices\" has an empty entry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pair);
        log.Clear();
        EXPECT_FALSE(Load({c.pair}).has_value());
        EXPECT_TRUE(log.Contains(c.message));
    }
}

TEST_F(ServiceSettingsTest, ThePrivateCodeIsNeverDescribedNorLogged) {
    const auto settings = Load({"leaderboardPrivateCode=very-secret-write-code"});
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->leaderboardPrivateCode, "very-secret-write-code");
    const std::string description = settings->Describe();
    EXPECT_EQ(description.find("very-secret-write-code"), std::string::npos);
    // The key stays listed with its value replaced, while the public code is printed in full.
    EXPECT_NE(description.find("leaderboardPrivateCode=<redacted>"), std::string::npos);
    EXPECT_NE(description.find("leaderboardPublicCode=" + settings->leaderboardPublicCode), std::string::npos);
    EXPECT_FALSE(log.Contains("very-secret-write-code"));
    // nor is a rejected one
    Load({"leaderboardPrivateCode=", "bundle=", "x=very-secret-2"});
    EXPECT_FALSE(log.Contains("very-secret-2"));
    // the ad mediation key is a key too
    EXPECT_EQ(description.find(settings->mediationAppKey), std::string::npos);
    EXPECT_NE(description.find("mediationAppKey=<redacted>"), std::string::npos);
}

TEST_F(ServiceSettingsTest, AMissingOrBrokenBuiltInFileIsAnError) {
    EXPECT_FALSE(LoadServiceSettings({folder / "absent.json", {}, {}}, log));
    EXPECT_TRUE(log.Contains("SERVICES: cannot read"));
    // Keys absent from the built-in file get no fallback value, so validation rejects the load.
    std::ofstream(folder / "partial.json") << R"({"bundle": "only.this"})";
    log.Clear();
    EXPECT_FALSE(LoadServiceSettings({folder / "partial.json", {}, {}}, log));
    EXPECT_TRUE(log.Contains("\"settingsServerUrl\" is empty"));
}

}  // namespace
}  // namespace sundral
