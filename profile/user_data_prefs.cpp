// The profile's persistence: SavePrefs / LoadPrefs and their key order, booleans and packed
// dates in the preference store, every key checked by its rule, and the bonus reminder.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "core/engine.h"
#include "core/notifications.h"
#include "core/number_text.h"
#include "core/prefs.h"
#include "fmt/format.h"
#include "profile/pref_keys.h"
#include "profile/user_data.h"

namespace sundral {

namespace {


std::optional<double> ParseNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// ---- Services --------------------------------------------------------------------------------

void UserData::WarnOnce(bool& flag, std::string_view text) {
    if (flag) return;
    flag = true;
    log().Warning(text);
}

Prefs& UserData::prefs() { return *engine().services.prefs; }

const Clock& UserData::clock() { return *engine().services.clock; }

Notifications& UserData::notifications() { return *engine().services.notifications; }

DateTime UserData::Now() { return clock().NowLocal(); }

// ---- Checked reads ---------------------------------------------------------------------------

// A value stored under another type than the field's (an older build, a hand-edited store) is
// read through the type it has, so the balance is never lost to a type change. What no type
// makes a usable number of the key's range is logged once with its key and value, copied aside
// in the store (never silently overwritten) and replaced by the key's fallback.
double UserData::ReadNumber(std::string_view key, const NumberRule& rule, bool asInt) {
    Prefs& p = prefs();
    std::optional<double> value;
    switch (p.KindOf(key)) {
        case Prefs::Stored::None:
            if (rule.writeMissing) {
                if (asInt) p.SetInt(key, int(rule.missing));
                else p.SetDouble(key, rule.missing);
            }
            return rule.missing;
        case Prefs::Stored::Int: value = double(p.GetInt(key)); break;
        case Prefs::Stored::Float: value = p.GetDouble(key); break;
        case Prefs::Stored::String: value = ParseNumber(p.GetString(key)); break;
        case Prefs::Stored::Other: break;
    }
    const bool usable = value && std::isfinite(*value) && *value >= rule.min && *value <= rule.max &&
                        (!rule.whole || *value == std::trunc(*value));
    if (usable) return *value;
    // A countdown beyond its length is cut back to it rather than dropped.
    double replacement = rule.fallback;
    if (rule.clamp && value && std::isfinite(*value)) replacement = std::clamp(*value, rule.min, rule.max);
    RejectValue(key, fmt::format("not a number from {} to {}", CoinText(rule.min), CoinText(rule.max)),
                asInt ? std::to_string(int(replacement)) : fmt::format("{}", replacement));
    if (asInt) p.SetInt(key, int(replacement));
    else p.SetDouble(key, replacement);
    return replacement;
}

bool UserData::ReadBool(std::string_view key) {
    Prefs& p = prefs();
    const Prefs::Stored kind = p.KindOf(key);
    if (kind == Prefs::Stored::None || kind == Prefs::Stored::Int) return p.GetInt(key) == 1;
    RejectValue(key, "not a 1 or 0", "0");
    p.SetInt(key, 0);
    return false;
}

void UserData::RejectValue(std::string_view key, std::string_view why, std::string_view replacement) {
    Prefs& p = prefs();
    log().Warning("PROFILE: \"" + std::string(key) + "\" holds " + p.Describe(key) + ", " + std::string(why) +
                  "; it is set aside and " + std::string(replacement) + " is used");
    p.SetAside(key);
}

// ---- Save and load ---------------------------------------------------------------------------

void UserData::SavePrefs() {
    Prefs& p = prefs();
    p.BeginTransaction(true);
    p.SetDouble(prefkeys::kCoins, coins);
    p.SetFloat(prefkeys::kCurrentBet, currentBet);
    p.SetInt(prefkeys::kBonusGame, bonusGame);
    p.SetInt(prefkeys::kInterstitialCounter, interstitialCounter);
    SetBoolPrefs(prefkeys::kFreeBonusActive, freeBonusActive);
    SetBoolPrefs(prefkeys::kDoubleWinPayout, doubleWinPayout);
    p.SetFloat(prefkeys::kDoubleWinPayoutTimer, doubleWinPayoutTimer);
    p.SetInt(prefkeys::kInterstitialBonusCounter, interstitialBonusCounter);
    SetBoolPrefs(prefkeys::kIsMoreBonus, isMoreBonus);
    p.SetInt(prefkeys::kTempBonusFrequency, tempBonusFrequency);
    p.SetFloat(prefkeys::kMoreBonusTimer, moreBonusTimer);
    SetBoolPrefs(prefkeys::kIsMoreScatter, isMoreScatter);
    p.SetInt(prefkeys::kTempScatterFrequency, tempScatterFrequency);
    p.SetFloat(prefkeys::kMoreScatterTimer, moreScatterTimer);
    written_ = Current();
    p.EndTransaction();
    p.Save();
    log().Info("User prefs saved");
}

// Level and experience are not read here: they change only through this profile, which writes
// them as they change, and are read once at creation.
//
// Each key is checked on its own; a missing one takes its own default (the first-run value for
// those of the first-run set, which are then written), never the whole set.
void UserData::LoadPrefs() {
    constexpr double kBig = 9e15;
    constexpr double kCount = std::numeric_limits<int>::max();
    coins = ReadFloat(prefkeys::kCoins, {.min = 0, .max = kBig, .missing = kFirstRunCoins, .fallback = kFirstRunCoins,
                                         .writeMissing = true});
    currentBet = float(ReadFloat(prefkeys::kCurrentBet, {.min = 0, .max = 1e6, .missing = 0, .fallback = 0, .whole = true}));
    bonusGame = ReadInt(prefkeys::kBonusGame, {.min = 1, .max = 5, .missing = 5, .fallback = 5, .whole = true,
                                               .writeMissing = true});
    interstitialCounter = ReadInt(prefkeys::kInterstitialCounter,
                                  {.min = 0, .max = kCount, .missing = 0, .fallback = 0, .whole = true, .writeMissing = true});
    freeBonusActive = ReadBool(prefkeys::kFreeBonusActive);
    doubleWinPayout = ReadBool(prefkeys::kDoubleWinPayout);
    doubleWinPayoutTimer = float(ReadFloat(prefkeys::kDoubleWinPayoutTimer,
                                           {.min = 0, .max = kDoubleWinSeconds, .missing = 0, .fallback = 0, .clamp = true}));
    interstitialBonusCounter =
        ReadInt(prefkeys::kInterstitialBonusCounter, {.min = 0, .max = kCount, .missing = 0, .fallback = 0, .whole = true});
    isMoreBonus = ReadBool(prefkeys::kIsMoreBonus);
    // -1: not known; the slot machine then restores the symbol's own class
    tempBonusFrequency =
        ReadInt(prefkeys::kTempBonusFrequency, {.min = -1, .max = 3, .missing = -1, .fallback = -1, .whole = true});
    moreBonusTimer = float(ReadFloat(prefkeys::kMoreBonusTimer,
                                     {.min = 0, .max = kSymbolBoostSeconds, .missing = 0, .fallback = 0, .clamp = true}));
    isMoreScatter = ReadBool(prefkeys::kIsMoreScatter);
    tempScatterFrequency =
        ReadInt(prefkeys::kTempScatterFrequency, {.min = -1, .max = 3, .missing = -1, .fallback = -1, .whole = true});
    moreScatterTimer = float(ReadFloat(prefkeys::kMoreScatterTimer,
                                       {.min = 0, .max = kSymbolBoostSeconds, .missing = 0, .fallback = 0, .clamp = true}));
    written_ = Current();
    log().Info("User prefs loaded");
}

// Level and its thresholds agree with each other: a missing or damaged one is worked out from
// the others (the level from its threshold or the experience, the thresholds from the level).
void UserData::ReadLevelAndExperience() {
    Prefs& p = prefs();
    constexpr double kBig = 9e15;
    auto levelStart = [](int n) { return n <= 1 ? 0.0 : kFirstThreshold + kThresholdStep * double(n - 2); };
    auto levelEnd = [](int n) { return kFirstThreshold + kThresholdStep * double(n - 1); };
    auto levelOfExperience = [](double e) {
        return e < kFirstThreshold ? 1 : 2 + int(std::min(std::floor((e - kFirstThreshold) / kThresholdStep), 1e6));
    };
    // the level a stored threshold belongs to, when it is one of the thresholds
    auto levelOfThreshold = [&]() -> std::optional<int> {
        if (p.KindOf(prefkeys::kExperienceToLevel) != Prefs::Stored::Float) return std::nullopt;
        const double t = p.GetDouble(prefkeys::kExperienceToLevel);
        const double steps = (t - kFirstThreshold) / kThresholdStep;
        if (!std::isfinite(t) || t < kFirstThreshold || steps != std::trunc(steps) || steps > 1e6) return std::nullopt;
        return int(steps) + 1;
    };
    const double storedExperience =
        p.KindOf(prefkeys::kExperience) == Prefs::Stored::Float ? p.GetDouble(prefkeys::kExperience) : 0.0;
    int derived = levelOfThreshold().value_or(levelOfExperience(std::max(0.0, storedExperience)));
    level = ReadInt(prefkeys::kLevel, {.min = 1, .max = 1e6, .missing = double(derived), .fallback = double(derived),
                                      .whole = true, .writeMissing = true});
    lastLevelExperience = ReadFloat(prefkeys::kLastLevelExperience,
                                    {.min = 0, .max = kBig, .missing = levelStart(level), .fallback = levelStart(level),
                                     .writeMissing = true});
    experienceToLevel = ReadFloat(prefkeys::kExperienceToLevel,
                                  {.min = std::max(1.0, lastLevelExperience), .max = kBig, .missing = levelEnd(level),
                                   .fallback = levelEnd(level), .writeMissing = true});
    experience = ReadFloat(prefkeys::kExperience, {.min = 0, .max = kBig, .missing = lastLevelExperience,
                                                  .fallback = lastLevelExperience, .writeMissing = true});
}

void UserData::SetBoolPrefs(std::string_view key, bool value) { prefs().SetInt(key, value ? 1 : 0); }


bool UserData::GetBoolPrefs(std::string_view key) { return prefs().GetInt(key) == 1; }

// ---- Dates -----------------------------------------------------------------------------------

void UserData::SetTimePrefs(std::string_view key, DateTime value) {
    lastFreeBonus = PackedDateTimeText(value);
    prefs().SetString(key, lastFreeBonus);
}

DateTime UserData::GetTimePrefs(std::string_view key) {
    lastFreeBonus = prefs().GetString(key);
    if (lastFreeBonus.empty()) {
        const DateTime now = Now();
        SetTimePrefs(key, now);
        return now;
    }
    if (auto stored = ParsePackedDateTimeText(lastFreeBonus)) return *stored;
    // Treated like a missing key. The text itself is not logged: it may be anything.
    log().Warning("PROFILE: " + std::string(key) + " holds no packed date; the current time is stored instead");
    const DateTime now = Now();
    SetTimePrefs(key, now);
    return now;
}

void UserData::setLastFreeBonus() {
    lastFreeBonusDate = Now();
    SetTimePrefs(prefkeys::kLastFreeBonus, lastFreeBonusDate);
}

// ---- The bonus reminder ----------------------------------------------------------------------

void UserData::SetNotification() {
    Notifications& service = notifications();
    service.Cancel(kReminderId);
    service.ScheduleRepeating({
        .id = kReminderId,
        .firstDelaySeconds = double(notificationPeriod),
        .periodSeconds = double(notificationPeriod),
        .title = "Sundral Slots",
        .text = "Your bonus is ready, click here to collect",
        .accent = {255, 68, 68, 255},
        .sound = true,
        .vibrate = true,
        .lights = true,
        .smallIcon = "notify_icon_small",
        .largeIcon = "app_icon",
    });
    log().Info("Notification set");
}

}  // namespace sundral
