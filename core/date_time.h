// Calendar date-times as the game stores and shows them: 100 ns ticks since 0001-01-01, the
// packed 64-bit form kept in the preference store, and the en-US general date-time text.
// Local time follows the system time zone (the C library's rules, so `TZ` is honoured).
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sundral {

inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
inline constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
// ticks of 1970-01-01 00:00:00
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

enum class DateTimeKind { Unspecified, Utc, Local };

// A signed length of time in ticks. The components (Hours, Minutes, Seconds) carry the sign of
// the whole span, as a countdown that has run out shows them.
struct TimeSpan {
    int64_t ticks = 0;

    static constexpr TimeSpan FromSeconds(double seconds) {
        return {static_cast<int64_t>(seconds * double(kTicksPerSecond))};
    }
    static constexpr TimeSpan FromMinutes(int64_t minutes) { return {minutes * kTicksPerMinute}; }
    static constexpr TimeSpan FromHours(int64_t hours) { return {hours * kTicksPerHour}; }

    // whole days; Hours() is then 0 ... 23 (or 0 ... -23)
    constexpr int64_t Days() const { return ticks / kTicksPerDay; }
    constexpr int Hours() const { return int(ticks / kTicksPerHour % 24); }
    constexpr int Minutes() const { return int(ticks / kTicksPerMinute % 60); }
    constexpr int Seconds() const { return int(ticks / kTicksPerSecond % 60); }
    constexpr double TotalSeconds() const { return double(ticks) / double(kTicksPerSecond); }
    constexpr double TotalMinutes() const { return double(ticks) / double(kTicksPerMinute); }

    constexpr TimeSpan operator-(TimeSpan o) const { return {ticks - o.ticks}; }
    constexpr TimeSpan operator+(TimeSpan o) const { return {ticks + o.ticks}; }
    constexpr auto operator<=>(const TimeSpan&) const = default;
};

// Calendar fields of a date-time, proleptic Gregorian calendar.
struct CivilTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    // ticks below one second
    int64_t fraction = 0;
};

// A point in time. `ticks` count on the clock of `kind`: UTC ticks for Utc, the wall clock of the
// system time zone for Local, and an unzoned wall clock for Unspecified (parsed texts).
struct DateTime {
    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    // 9999-12-31 23:59:59.9999999
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

    static constexpr DateTime MinValue() { return {0, DateTimeKind::Unspecified}; }
    static constexpr DateTime MaxValue() { return {kMaxTicks, DateTimeKind::Unspecified}; }
    // nullopt when a field is out of range (month 13, February 30, year 0, ...)
    static std::optional<DateTime> FromCivil(const CivilTime& civil, DateTimeKind kind);
    static std::optional<DateTime> FromCivil(int year, int month, int day, int hour, int minute,
                                             int second, DateTimeKind kind);

    CivilTime ToCivil() const;

    // Differences and sums work on the ticks as they stand, whatever the kinds, as the game's
    // timers expect (now - stored stamp).
    constexpr TimeSpan operator-(DateTime o) const { return {ticks - o.ticks}; }
    constexpr DateTime operator+(TimeSpan s) const { return {ticks + s.ticks, kind}; }
    constexpr DateTime operator-(TimeSpan s) const { return {ticks - s.ticks, kind}; }
    constexpr bool operator==(const DateTime&) const = default;
};

// Offset of the system time zone from UTC, in seconds, at the given UTC instant.
int64_t LocalUtcOffsetSeconds(int64_t utcTicks);
// Utc and Unspecified values are taken as UTC; Local values come back unchanged.
DateTime ToLocalTime(DateTime value);
// Local and Unspecified values are taken as local wall-clock times; Utc values come back
// unchanged. A wall-clock time that a daylight-saving change skips or repeats resolves to the
// offset in force just before the change.
DateTime ToUniversalTime(DateTime value);

// ---- Packed form: ticks in the low 62 bits, the kind in the top two --------------------------
// 00 = Unspecified ticks, 01 = UTC ticks, 1x = the UTC ticks of a local time (read back as
// local time in the current zone). 2018-05-25 12:00:00 UTC held as a Local value packs to
// -8586743572854775808.
int64_t PackDateTime(DateTime value);
// nullopt when the ticks lie outside 0001-01-01 ... 9999-12-31.
std::optional<DateTime> UnpackDateTime(int64_t packed);

// The packed form as decimal text, as the preference store keeps dates.
std::string PackedDateTimeText(DateTime value);
// nullopt when the text is not a whole number of the 64-bit range (surrounding blanks and a
// leading sign are accepted) or packs an impossible date. The profile treats nullopt like a
// missing key: it stores the current time in its place, so a damaged stamp postpones the free
// bonus by one period instead of granting it at once or stopping the game.
std::optional<DateTime> ParsePackedDateTimeText(std::string_view text);

// ---- General date-time text of the game's culture (en-US, format "G") -----------------------
// "5/25/2018 12:00:00 PM": month/day/four-digit year, 12-hour clock with seconds and AM/PM.
std::string GeneralDateTimeText(DateTime value);
// Reads what GeneralDateTimeText writes; also accepts a missing seconds field, a 24-hour clock
// without AM/PM, a date without a time and extra blanks. Kind Unspecified.
std::optional<DateTime> TryParseGeneralDateTimeText(std::string_view text);
// Unreadable text gives DateTime::MinValue().
DateTime ParseGeneralDateTimeText(std::string_view text);

}  // namespace sundral
