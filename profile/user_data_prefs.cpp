// The profile's persistence: SavePrefs / LoadPrefs and their key order, booleans and packed
// dates in the preference store, and the bonus reminder.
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
#include "profile/pref_keys.h"
#include "profile/user_data.h"

namespace sundral {

namespace {


std::optional<float> ParseFloat(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    float value = 0;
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

// A value stored under another type than the field's (an older build, a hand-edited store)
// is read through the type it has, so the balance is never lost to a type change. A value
// that is not a finite number reads 0.
float UserData::ReadFloat(std::string_view key) {
    Prefs& p = prefs();
    float value = p.GetFloat(key);
    if (value == 0 && p.HasKey(key)) {
        if (int asInt = p.GetInt(key); asInt != 0)
            value = float(asInt);
        else if (auto parsed = ParseFloat(p.GetString(key)))
            value = *parsed;
    }
    if (!std::isfinite(value)) {
        log().Warning("PROFILE: " + std::string(key) + " holds no finite number; it reads 0");
        return 0;
    }
    return value;
}

int UserData::ReadInt(std::string_view key) {
    Prefs& p = prefs();
    int value = p.GetInt(key);
    if (value == 0 && p.HasKey(key)) {
        if (float asFloat = p.GetFloat(key); asFloat != 0)
            value = TruncateCoins(asFloat);
        else if (auto parsed = TryParseWholeNumber(p.GetString(key)))
            value = *parsed;
    }
    return value;
}

// ---- Save and load ---------------------------------------------------------------------------

void UserData::SavePrefs() {
    Prefs& p = prefs();
    p.SetFloat(prefkeys::kCoins, coins);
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
    p.Save();
    log().Info("User prefs saved");
}

// Level and experience are not read here: they change only through this profile, which writes
// them as they change, and are read once at creation.
void UserData::LoadPrefs() {
    coins = ReadFloat(prefkeys::kCoins);
    currentBet = ReadFloat(prefkeys::kCurrentBet);
    bonusGame = ReadInt(prefkeys::kBonusGame);
    interstitialCounter = ReadInt(prefkeys::kInterstitialCounter);
    freeBonusActive = GetBoolPrefs(prefkeys::kFreeBonusActive);
    doubleWinPayout = GetBoolPrefs(prefkeys::kDoubleWinPayout);
    doubleWinPayoutTimer = ReadFloat(prefkeys::kDoubleWinPayoutTimer);
    interstitialBonusCounter = ReadInt(prefkeys::kInterstitialBonusCounter);
    isMoreBonus = GetBoolPrefs(prefkeys::kIsMoreBonus);
    tempBonusFrequency = ReadInt(prefkeys::kTempBonusFrequency);
    moreBonusTimer = ReadFloat(prefkeys::kMoreBonusTimer);
    isMoreScatter = GetBoolPrefs(prefkeys::kIsMoreScatter);
    tempScatterFrequency = ReadInt(prefkeys::kTempScatterFrequency);
    moreScatterTimer = ReadFloat(prefkeys::kMoreScatterTimer);
    log().Info("User prefs loaded");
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
