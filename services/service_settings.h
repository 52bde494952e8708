// Addresses, identifiers and ad keys of the game's outside services. The built-in values live in
// assets/config/services.json; a services.json in the data folder overrides them, and
// command-line `key=value` pairs override both. The leaderboard's private (write) code is a
// secret, and so is the ad mediation key: Describe() never shows them, and nothing here logs them.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/device.h"

namespace sundral {

class Log;

struct ServiceSettings {
    // the maker's settings server, without a trailing "/": "http://host:port"
    std::string settingsServerUrl;
    // the leaderboard web service's base address, ending in "/"
    std::string leaderboardUrl;
    // the board's read code
    std::string leaderboardPublicCode;
    // the board's write code (secret)
    std::string leaderboardPrivateCode;
    // the app's package identifier, sent with the ad-settings request and used in store links
    std::string bundle;
    // the store's web page for apps and the store app's own link, both without the "?id=" query
    std::string storeWebUrl;
    std::string storeAppUrl;
    // the maker's privacy-policy page and the ad-mediation provider's
    std::string privacyPolicyUrl;
    std::string mediationPrivacyPolicyUrl;
    // the video-ad SDK's Android app id: 24 hexadecimal characters
    std::string videoAdAppId;
    // the banner/interstitial SDK's app id (publisher number "~" app number) and ad-unit ids
    // (publisher number "/" unit number)
    std::string bannerSdkAppId;
    std::string bannerSdkBannerId;
    std::string bannerSdkInterstitialId;
    // the mediation SDK's app key: 48 hexadecimal characters
    std::string mediationAppKey;
    // the test devices every ad request names, separated by ",": the ad networks serve these
    // devices test ads only
    std::string adTestDevices;

    // settings server + "/slots/kelmor-ads.php" (the ads manager adds "?bundle=...")
    std::string AdSettingsUrl() const;
    // settings server + "/slots/country-code.php"
    std::string CountryCheckUrl() const;
    // the app's store page: the store app's link on Android, the web page elsewhere
    std::string StorePageUrl(PlatformKind platform) const;
    // adTestDevices as a list
    std::vector<std::string> AdTestDevices() const;

    // every setting as "key=value" lines, the private code and the mediation key shown as "<redacted>"
    std::string Describe() const;

    bool operator==(const ServiceSettings&) const = default;
};

// The names accepted in services.json and on the command line, in declaration order.
std::vector<std::string_view> ServiceSettingKeys();

// Each of these applies all of its values or none; the error names the source, the key and
// what is wrong: a file's as the data files' "FILE:/key: what" (`source` is the file's name),
// the command line's as "command line: \"key\" what".
std::optional<std::string> ApplyServiceSettingsJson(ServiceSettings& settings, std::string_view json,
                                                    std::string_view source);
std::optional<std::string> ApplyServiceSettingOverrides(ServiceSettings& settings,
                                                        std::span<const std::string> keyValues);
// every setting has a value of the right form (see the field comments)
std::optional<std::string> ValidateServiceSettings(const ServiceSettings& settings);
// What is wrong with `value` as the setting `key` ("is empty", "is not of the form ..."), or
// nullopt when it has the form; for values from elsewhere that must have a setting's form.
std::optional<std::string> CheckServiceSettingForm(std::string_view key, std::string_view value);

struct ServiceSettingsSources {
    // assets/config/services.json: must exist and be valid
    std::filesystem::path builtInFile;
    // <data folder>/services.json: optional; an unreadable one is logged and skipped whole
    std::filesystem::path userFile;
    // "key=value" pairs from the command line: an unknown key or bad value is an error
    std::vector<std::string> overrides;
};

// The settings in force, or nullopt after an error line in the log (the game should not start
// on half-read settings). The result is logged through Describe().
std::optional<ServiceSettings> LoadServiceSettings(const ServiceSettingsSources& sources, Log& log);

}  // namespace sundral
