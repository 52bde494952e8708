// Loading, overriding, checking and describing the outside services' settings.
#include "services/service_settings.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/data_reader.h"
#include "core/http.h"
#include "core/log.h"

namespace sundral {
namespace {

enum class Form { Url, UrlWithSlash, Text, Hex24, Hex48, AdAppId, AdUnitId, List };

struct Field {
    std::string_view key;
    std::string ServiceSettings::*member;
    Form form;
    // False unless a row says otherwise, so a new secret has to be marked in its row or Describe()
    // prints it into the log.
    bool secret = false;
};

// Lookup, checking and describing all run from this table: a member without a row cannot be set
// from a file or the command line and is neither validated nor described. Row order is the order
// of Describe() and ServiceSettingKeys(), and it decides which fault ValidateServiceSettings()
// reports first.
constexpr Field kFields[] = {
    {"settingsServerUrl", &ServiceSettings::settingsServerUrl, Form::Url},
    {"leaderboardUrl", &ServiceSettings::leaderboardUrl, Form::UrlWithSlash},
    {"leaderboardPublicCode", &ServiceSettings::leaderboardPublicCode, Form::Text},
    {"leaderboardPrivateCode", &ServiceSettings::leaderboardPrivateCode, Form::Text, true},
    {"bundle", &ServiceSettings::bundle, Form::Text},
    {"storeWebUrl", &ServiceSettings::storeWebUrl, Form::Url},
    {"storeAppUrl", &ServiceSettings::storeAppUrl, Form::Url},
    {"privacyPolicyUrl", &ServiceSettings::privacyPolicyUrl, Form::Url},
    {"mediationPrivacyPolicyUrl", &ServiceSettings::mediationPrivacyPolicyUrl, Form::Url},
    {"videoAdAppId", &ServiceSettings::videoAdAppId, Form::Hex24},
    {"bannerSdkAppId", &ServiceSettings::bannerSdkAppId, Form::AdAppId},
    {"bannerSdkBannerId", &ServiceSettings::bannerSdkBannerId, Form::AdUnitId},
    {"bannerSdkInterstitialId", &ServiceSettings::bannerSdkInterstitialId, Form::AdUnitId},
    {"mediationAppKey", &ServiceSettings::mediationAppKey, Form::Hex48, true},
    {"adTestDevices", &ServiceSettings::adTestDevices, Form::List},
};

const Field* FindField(std::string_view key) {
    for (const auto& f : kFields)
        if (f.key == key) return &f;
    return nullptr;
}

// True for an empty string, so callers test the length first. The cast matters because the ctype
// functions are undefined for negative values, which a plain char holding a non-ASCII byte can
// have.
bool AllOf(std::string_view s, int (*pred)(int)) {
    for (char c : s)
        if (!pred(static_cast<unsigned char>(c))) return false;
    return true;
}

// vendor prefix, 16-digit publisher number, separator, 10-digit number
bool IsPublisherId(std::string_view s, char separator) {
    // The tail is 16 + 1 + 10 = 27 characters, so 28 leaves at least one for the prefix, whose
    // content is not checked. The test also keeps the subtraction on the next line from wrapping.
    if (s.size() < 28) return false;
    const std::string_view tail = s.substr(s.size() - 27);
    return AllOf(tail.substr(0, 16), ::isdigit) && tail[16] == separator && AllOf(tail.substr(17), ::isdigit);
}

bool HasScheme(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://", "market://"})
        if (url.substr(0, scheme.size()) == scheme && url.size() > scheme.size()) return true;
    return false;
}

// what is wrong with the value, or nullopt
std::optional<std::string> CheckForm(const Field& field, std::string_view value) {
    // Every form refuses an empty value, which makes front() and back() below legal and lets a
    // setting that was never given show up as a fault.
    if (value.empty()) return "is empty";
    switch (field.form) {
        case Form::Url:
            if (!HasScheme(value)) return "is not an http, https or market address";
            break;
        case Form::UrlWithSlash:
            if (!HasScheme(value) || value.back() != '/') return "is not an http or https address ending in \"/\"";
            break;
        case Form::Text:
            break;
        case Form::Hex24:
            if (value.size() != 24 || !AllOf(value, ::isxdigit)) return "is not 24 hexadecimal characters";
            break;
        case Form::Hex48:
            if (value.size() != 48 || !AllOf(value, ::isxdigit)) return "is not 48 hexadecimal characters";
            break;
        case Form::AdAppId:
            if (!IsPublisherId(value, '~')) return "is not of the form <prefix><16 digits>~<10 digits>";
            break;
        case Form::AdUnitId:
            if (!IsPublisherId(value, '/')) return "is not of the form <prefix><16 digits>/<10 digits>";
            break;
        case Form::List:
            if (value.front() == ',' || value.back() == ',' || value.find(",,") != std::string_view::npos)
                return "has an empty entry (entries are separated by \",\")";
            break;
    }
    return std::nullopt;
}

std::string WithoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Nullopt means the file could not be opened; an empty file gives an empty string, which the
    // JSON parser then rejects.
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::string ServiceSettings::AdSettingsUrl() const {
    return WithoutTrailingSlash(settingsServerUrl) + "/slots/kelmor-ads.php";
}

std::string ServiceSettings::CountryCheckUrl() const {
    return WithoutTrailingSlash(settingsServerUrl) + "/slots/country-code.php";
}

std::string ServiceSettings::StorePageUrl(PlatformKind platform) const {
    const std::string& base = platform == PlatformKind::Android ? storeAppUrl : storeWebUrl;
    return base + "?id=" + UrlEncode(bundle);
}

std::vector<std::string> ServiceSettings::AdTestDevices() const {
    std::vector<std::string> out;
    size_t start = 0;
    // For "a,b" the first pass finds the comma at 1, stores "a" and moves start to 2; the second
    // finds none, stores "b" and stops. Empty entries are skipped, so "a," gives just "a", and an
    // empty setting gives an empty list.
    while (start <= adTestDevices.size() && !adTestDevices.empty()) {
        const size_t comma = adTestDevices.find(',', start);
        const size_t end = comma == std::string::npos ? adTestDevices.size() : comma;
        if (end > start) out.push_back(adTestDevices.substr(start, end - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

std::string ServiceSettings::Describe() const {
    std::string out;
    for (const auto& f : kFields) {
        out += f.key;
        out += '=';
        // A secret is hidden even when it is empty, so this text does not tell whether it was set.
        out += f.secret ? "<redacted>" : this->*f.member;
        out += '\n';
    }
    return out;
}

std::vector<std::string_view> ServiceSettingKeys() {
    std::vector<std::string_view> keys;
    for (const auto& f : kFields) keys.push_back(f.key);
    return keys;
}

std::optional<std::string> ApplyServiceSettingsJson(ServiceSettings& settings, std::string_view json,
                                                    std::string_view source) {
    // the data files' form, "FILE:/key: what" (core/data_reader.h)
    const auto fault = [&](std::string_view key, std::string_view what) {
        return std::string(source) + ":" + (key.empty() ? "/" : JsonPointer("", key)) + ": " + std::string(what);
    };
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false,
                                              /*ignore_comments=*/true);
    if (doc.is_discarded()) return fault("", "is not valid JSON");
    if (!doc.is_object()) return fault("", "must be an object of settings");
    // Changes go to a copy, committed after the last key has passed, so a fault halfway through
    // leaves the caller's settings as they were.
    ServiceSettings updated = settings;
    // Only the keys present are touched, so a file may hold a few settings and leave the others at
    // their earlier values.
    for (const auto& [key, value] : doc.items()) {
        const Field* field = FindField(key);
        if (!field) return fault(key, "is not a setting");
        if (!value.is_string()) return fault(key, "must be a string");
        const std::string text = value.get<std::string>();
        if (auto wrong = CheckForm(*field, text)) return fault(key, *wrong);
        updated.*field->member = text;
    }
    settings = std::move(updated);
    return std::nullopt;
}

std::optional<std::string> ApplyServiceSettingOverrides(ServiceSettings& settings,
                                                        std::span<const std::string> keyValues) {
    ServiceSettings updated = settings;
    for (const std::string& pair : keyValues) {
        const size_t eq = pair.find('=');
        const std::string key = pair.substr(0, eq);
        if (eq == std::string::npos) return "command line: \"" + key + "\" is not of the form key=value";
        const Field* field = FindField(key);
        if (!field) return "command line: unknown setting \"" + key + "\"";
        const std::string value = pair.substr(eq + 1);
        if (auto wrong = CheckForm(*field, value)) return "command line: \"" + key + "\" " + *wrong;
        updated.*field->member = value;
    }
    settings = std::move(updated);
    return std::nullopt;
}

std::optional<std::string> ValidateServiceSettings(const ServiceSettings& settings) {
    for (const auto& f : kFields)
        if (auto wrong = CheckForm(f, settings.*f.member)) return "\"" + std::string(f.key) + "\" " + *wrong;
    return std::nullopt;
}

std::optional<std::string> CheckServiceSettingForm(std::string_view key, std::string_view value) {
    const Field* field = FindField(key);
    if (!field) return "is not a setting";
    return CheckForm(*field, value);
}

std::optional<ServiceSettings> LoadServiceSettings(const ServiceSettingsSources& sources, Log& log) {
    ServiceSettings settings;
    const std::string builtInName = sources.builtInFile.string();
    const auto builtIn = ReadFile(sources.builtInFile);
    if (!builtIn) {
        log.Error("SERVICES: cannot read " + builtInName);
        return std::nullopt;
    }
    if (auto error = ApplyServiceSettingsJson(settings, *builtIn, builtInName)) {
        log.Error("SERVICES: " + *error);
        return std::nullopt;
    }
    // Applying checks the keys the file names; this pass finds those it leaves out, which are
    // still empty in the fresh struct and fail with "is empty".
    if (auto error = ValidateServiceSettings(settings)) {
        log.Error("SERVICES: " + builtInName + ": " + *error);
        return std::nullopt;
    }

    std::error_code ec;
    if (!sources.userFile.empty() && std::filesystem::exists(sources.userFile, ec)) {
        const std::string userName = sources.userFile.string();
        const auto user = ReadFile(sources.userFile);
        // A faulty user file does not stop the start: the apply step left settings untouched, so
        // the built-in values stay in force. A good one needs no second validation, because each
        // value it sets has passed its form check and none can be blanked.
        if (!user) {
            log.Warning("SERVICES: cannot read " + userName + "; using the built-in settings");
        } else if (auto error = ApplyServiceSettingsJson(settings, *user, userName)) {
            log.Warning("SERVICES: " + *error + "; the file is ignored");
        } else {
            log.Info("SERVICES: settings from " + userName);
        }
    }

    // Applied last so that the command line wins over both files; unlike in the user file, a
    // mistake here ends the load.
    if (auto error = ApplyServiceSettingOverrides(settings, sources.overrides)) {
        log.Error("SERVICES: " + *error);
        return std::nullopt;
    }
    log.Info("SERVICES: settings in force:\n" + settings.Describe());
    return settings;
}

}  // namespace sundral
