// Calendar arithmetic, time-zone conversion, the packed 64-bit form and the general text form.
// Day counts use H. Hinnant's civil-from-days algorithms (proleptic Gregorian calendar).
#include "core/date_time.h"

#include <cctype>
#include <charconv>
#include <ctime>
#include <algorithm>

#include <fmt/format.h>

namespace sundral {
namespace {

// days from 0001-01-01 to 1970-01-01
constexpr int64_t kDaysToUnixEpoch = 719'162;
// Tested before the UTC bit on reading, so once it is set the bit below it is ignored.
constexpr uint64_t kLocalMask = 0x8000'0000'0000'0000ULL;
constexpr uint64_t kUtcMask = 0x4000'0000'0000'0000ULL;
// The low 62 bits hold values up to about 4.61e18; kMaxTicks is about 3.16e18, so in-range ticks
// never reach the kind bits.
constexpr uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFULL;
// a negative UTC tick count of a local time near 0001-01-01 is stored wrapped by this amount
constexpr int64_t kTicksCeiling = 0x4000'0000'0000'0000LL;

// Counts years from 1 March, so a leap day is the last day of its year and needs no special case.
// Example: 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306, doe 135080; 4 * 146097 + 135080
// - 719468 = 0.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // (153 * n + 2) / 5 is the number of days before month n, with March as 0: April gives 31, May
    // gives 61.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;  // days since 1970-01-01
}

// The inverse of DaysFromCivil, over the same 400-year eras of 146097 days.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. Day 1460, the 29 February that ends the
    // first four years, gives 1459 / 365 = 3; undivided by this correction it would land in year
    // 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February close the March-based year, so they belong to the next calendar year.
    year = int(y + (month <= 2));
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// `m` must be 1 to 12, as it indexes the table; FromCivil checks the month before it calls this.
int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// C++ division rounds towards zero; this rounds down, so -1 / 10 gives -1 and not 0. Instants
// before 1970 depend on it.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

bool InRange(int64_t ticks) { return ticks >= 0 && ticks <= DateTime::kMaxTicks; }

DateTime ClampTicks(int64_t ticks, DateTimeKind kind) {
    if (ticks < 0) ticks = 0;
    if (ticks > DateTime::kMaxTicks) ticks = DateTime::kMaxTicks;
    return {ticks, kind};
}

// ---- A tiny cursor for the text parser -------------------------------------------------------
struct Cursor {
    std::string_view s;
    size_t i = 0;

    void SkipBlanks() {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    }
    bool AtEnd() const { return i >= s.size(); }
    // Moves on only when the character matches, so a caller can probe for an optional separator.
    bool Take(char c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    // 1 to maxDigits decimal digits
    std::optional<int> Number(int maxDigits) {
        int value = 0, digits = 0;
        while (i < s.size() && digits < maxDigits && std::isdigit(static_cast<unsigned char>(s[i]))) {
            value = value * 10 + (s[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0) return std::nullopt;
        // A digit beyond the limit refuses the whole number: with maxDigits 2, "123" is an error,
        // not 12 with a 3 left over.
        if (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
        return value;
    }
    // `word` must be given in upper case, since only the text is converted. Nothing is consumed on
    // a mismatch, so another word can be tried at the same place.
    bool TakeWordIgnoringCase(std::string_view word) {
        if (s.size() - i < word.size()) return false;
        for (size_t k = 0; k < word.size(); ++k)
            if (std::toupper(static_cast<unsigned char>(s[i + k])) != word[k]) return false;
        i += word.size();
        return true;
    }
};

}  // namespace

// ---- Calendar --------------------------------------------------------------------------------

std::optional<DateTime> DateTime::FromCivil(const CivilTime& c, DateTimeKind kind) {
    if (c.year < 1 || c.year > 9999 || c.month < 1 || c.month > 12) return std::nullopt;
    if (c.day < 1 || c.day > DaysInMonth(c.year, c.month)) return std::nullopt;
    if (c.hour < 0 || c.hour > 23 || c.minute < 0 || c.minute > 59 || c.second < 0 || c.second > 59)
        return std::nullopt;
    if (c.fraction < 0 || c.fraction >= kTicksPerSecond) return std::nullopt;
    // Moves the day count from the 1970 origin to the 0001 origin: 1970-01-01 gives day 719162,
    // which times kTicksPerDay is kUnixEpochTicks.
    const int64_t days = DaysFromCivil(c.year, unsigned(c.month), unsigned(c.day)) + kDaysToUnixEpoch;
    const int64_t ticks = days * kTicksPerDay + c.hour * kTicksPerHour + c.minute * kTicksPerMinute +
                          c.second * kTicksPerSecond + c.fraction;
    return DateTime{ticks, kind};
}

std::optional<DateTime> DateTime::FromCivil(int year, int month, int day, int hour, int minute,
                                            int second, DateTimeKind kind) {
    return FromCivil(CivilTime{year, month, day, hour, minute, second, 0}, kind);
}

CivilTime DateTime::ToCivil() const {
    // Sums of DateTime and TimeSpan are not range-checked, so ticks may be out of range here;
    // clamping also keeps the remainders below from going negative.
    const DateTime t = ClampTicks(ticks, kind);
    CivilTime c;
    const int64_t days = t.ticks / kTicksPerDay;
    int64_t rest = t.ticks % kTicksPerDay;
    CivilFromDays(days - kDaysToUnixEpoch, c.year, c.month, c.day);
    c.hour = int(rest / kTicksPerHour);
    rest %= kTicksPerHour;
    c.minute = int(rest / kTicksPerMinute);
    rest %= kTicksPerMinute;
    c.second = int(rest / kTicksPerSecond);
    c.fraction = rest % kTicksPerSecond;
    return c;
}

// ---- Time zone -------------------------------------------------------------------------------

int64_t LocalUtcOffsetSeconds(int64_t utcTicks) {
    // ticks outside years 1 to 9999 take the offset of the nearest end (no overflow below)
    utcTicks = std::clamp<int64_t>(utcTicks, 0, DateTime::kMaxTicks);
    // Rounds down so that half a second before 1970 falls in second -1, not in second 0.
    const std::time_t seconds = static_cast<std::time_t>(FloorDiv(utcTicks - kUnixEpochTicks, kTicksPerSecond));
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return 0;
    // Seconds east of UTC, so zones west of it give a negative offset.
    return local.tm_gmtoff;
}

DateTime ToLocalTime(DateTime value) {
    if (value.kind == DateTimeKind::Local) return value;
    const int64_t utc = ClampTicks(value.ticks, value.kind).ticks;
    const int64_t offset = LocalUtcOffsetSeconds(utc) * kTicksPerSecond;
    // Near either end of the calendar the offset can push the sum out of range; the result then
    // stops at that end.
    return ClampTicks(utc + offset, DateTimeKind::Local);
}

DateTime ToUniversalTime(DateTime value) {
    if (value.kind == DateTimeKind::Utc) return value;
    // The offsets a day before and a day after bracket any change near this reading; an offset
    // is right when the instant it gives has that offset. A repeated hour has two right answers
    // (the earlier one is kept), a skipped hour none (the offset before the change is used).
    // ticks outside years 1 to 9999 are taken at the nearest end, so no sum below overflows
    const int64_t wall = ClampTicks(value.ticks, value.kind).ticks;
    // The wall reading is passed as if it were UTC; the day's margin outweighs the zone offset, so
    // the two probes still fall on either side of the true instant.
    const int64_t before = LocalUtcOffsetSeconds(wall - kTicksPerDay) * kTicksPerSecond;
    const int64_t after = LocalUtcOffsetSeconds(wall + kTicksPerDay) * kTicksPerSecond;
    auto fits = [wall](int64_t offset) {
        return LocalUtcOffsetSeconds(wall - offset) * kTicksPerSecond == offset;
    };
    const bool beforeFits = fits(before), afterFits = fits(after);
    // Covers the skipped hour too. If clocks go from -5 h to -4 h at 02:00, 02:30 fits neither
    // offset and becomes 07:30 UTC, which reads back as 03:30 local.
    int64_t utc = wall - before;
    // When clocks go back from -4 h to -5 h, 01:30 fits both as 05:30 and 06:30 UTC; 05:30 is
    // kept.
    if (beforeFits && afterFits) utc = std::min(wall - before, wall - after);
    else if (afterFits) utc = wall - after;
    // Not clamped: the first hours of year 1 in a zone east of UTC give negative ticks, which
    // PackDateTime relies on to keep the local reading.
    return {utc, DateTimeKind::Utc};
}

// ---- Packed form -----------------------------------------------------------------------------

int64_t PackDateTime(DateTime value) {
    const DateTime v = ClampTicks(value.ticks, value.kind);
    switch (v.kind) {
        case DateTimeKind::Unspecified:
            return v.ticks;
        case DateTimeKind::Utc:
            return static_cast<int64_t>(uint64_t(v.ticks) | kUtcMask);
        case DateTimeKind::Local: {
            int64_t utc = ToUniversalTime(v).ticks;
            // A negative number has its top bits set, which would spill into the kind bits. Adding
            // 2^62 brings it back into the low 62: minus one hour is stored as 2^62 less one hour.
            if (utc < 0) utc += kTicksCeiling;
            return static_cast<int64_t>(uint64_t(utc) | kLocalMask);
        }
    }
    return v.ticks;
}

std::optional<DateTime> UnpackDateTime(int64_t packed) {
    const auto bits = static_cast<uint64_t>(packed);
    auto ticks = static_cast<int64_t>(bits & kTicksMask);
    if (bits & kLocalMask) {
        // Real dates end far below 2^62, so a value within a day of it can only be a wrapped
        // negative one.
        if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
        const int64_t local = ticks + LocalUtcOffsetSeconds(ticks) * kTicksPerSecond;
        // The range check is on the local reading, because the UTC ticks of a valid local time may
        // lie just outside the calendar.
        if (!InRange(local)) return std::nullopt;
        return DateTime{local, DateTimeKind::Local};
    }
    if (!InRange(ticks)) return std::nullopt;
    return DateTime{ticks, (bits & kUtcMask) ? DateTimeKind::Utc : DateTimeKind::Unspecified};
}

std::string PackedDateTimeText(DateTime value) { return std::to_string(PackDateTime(value)); }

std::optional<DateTime> ParsePackedDateTimeText(std::string_view text) {
    auto blank = [](char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // std::from_chars accepts a minus sign but no plus, so the plus is removed here; the digit
    // check then refuses "+-5".
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int64_t packed = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), packed);
    // Refuses numbers outside 64 bits as well as text left after the digits, such as "12x".
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return UnpackDateTime(packed);
}

// ---- General text ----------------------------------------------------------------------------

std::string GeneralDateTimeText(DateTime value) {
    const CivilTime c = value.ToCivil();
    // Hours 0 and 12 both show as 12; 13 shows as 1.
    const int hour12 = c.hour % 12 == 0 ? 12 : c.hour % 12;
    return fmt::format("{}/{}/{:04} {}:{:02}:{:02} {}", c.month, c.day, c.year, hour12, c.minute,
                       c.second, c.hour < 12 ? "AM" : "PM");
}

std::optional<DateTime> TryParseGeneralDateTimeText(std::string_view text) {
    Cursor c{text};
    CivilTime civil;
    c.SkipBlanks();
    auto month = c.Number(2);
    if (!month || !c.Take('/')) return std::nullopt;
    auto day = c.Number(2);
    if (!day || !c.Take('/')) return std::nullopt;
    const size_t yearStart = c.i;
    auto year = c.Number(4);
    // The year needs exactly four digits, so "5/25/18" is refused rather than read as year 18.
    if (!year || c.i - yearStart != 4) return std::nullopt;
    civil.year = *year;
    civil.month = *month;
    civil.day = *day;

    c.SkipBlanks();
    // With no time after the date, the CivilTime defaults stand and the result is midnight.
    if (!c.AtEnd()) {
        auto hour = c.Number(2);
        if (!hour || !c.Take(':')) return std::nullopt;
        auto minute = c.Number(2);
        if (!minute) return std::nullopt;
        int second = 0;
        if (c.Take(':')) {
            auto s = c.Number(2);
            if (!s) return std::nullopt;
            second = *s;
        }
        c.SkipBlanks();
        int h = *hour;
        if (c.TakeWordIgnoringCase("AM")) {
            if (h > 12) return std::nullopt;
            // 12 AM is hour 0 and, below, 12 PM stays 12. With neither word the hour is kept as a
            // 24-hour value.
            if (h == 12) h = 0;
        } else if (c.TakeWordIgnoringCase("PM")) {
            if (h > 12) return std::nullopt;
            if (h != 12) h += 12;
        }
        civil.hour = h;
        civil.minute = *minute;
        civil.second = second;
        c.SkipBlanks();
        if (!c.AtEnd()) return std::nullopt;
    }
    // The parser checks only the shape; FromCivil refuses impossible values such as hour 25,
    // minute 75 or February 30.
    return DateTime::FromCivil(civil, DateTimeKind::Unspecified);
}

// A failure looks the same as a text that really says 1/1/0001 at midnight; callers that must tell
// them apart need TryParseGeneralDateTimeText.
DateTime ParseGeneralDateTimeText(std::string_view text) {
    return TryParseGeneralDateTimeText(text).value_or(DateTime::MinValue());
}

}  // namespace sundral
