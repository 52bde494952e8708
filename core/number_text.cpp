// Number texts of the game's displays and the whole-number reader of server and store texts.
#include "core/number_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace sundral {
namespace {

// Turns numbers into display texts and reads whole numbers back. FloatText does its own decimal
// rounding on an exact expansion, the timer texts truncate to int and share ZeroPadded, and the
// parser accepts a text only when it is a whole number from end to end. Non-finite input is caught
// before formatting or conversion.
std::string_view TrimBlanks(std::string_view text) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Callers must have ruled out finite values, since a positive one would read "Infinity" here.
const char* NonFiniteText(double value) {
    if (std::isnan(value)) return "NaN";
    return value > 0 ? "Infinity" : "-Infinity";
}

int TruncateToInt(double value) {
    if (!std::isfinite(value)) return 0;
    // Clamped first, because casting a double outside the int range is undefined: 1e12 gives
    // 2147483647.
    if (value >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

std::string FloatText(float value) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    if (value == 0.0f) return "0";
    // The float's exact decimal expansion (a float has at most 112 significant decimal digits),
    // rounded by hand to 7 significant digits with ties away from zero: printf's own rounding
    // takes ties to even (2000000.5 would read "2000000").
    const std::string exact = fmt::format("{:.120e}", std::fabs(double(value)));
    const size_t ePos = exact.find('e');
    std::string digits;
    for (size_t i = 0; i < ePos; ++i)
        if (exact[i] != '.') digits += exact[i];
    int exponent = std::stoi(exact.substr(ePos + 1));
    std::string kept = digits.substr(0, 7);
    // The eighth digit alone decides: 2000000.5 has digits 20000005, so the kept 2000000 becomes
    // 2000001.
    if (digits.size() > 7 && digits[7] >= '5') {
        int i = 6;
        while (i >= 0 && kept[i] == '9') kept[i--] = '0';
        if (i >= 0) {
            ++kept[i];
        } else {
            // The carry ran through seven nines. 1e11f is stored as 99999997952: its kept digits
            // 9999999 turn into 1000000 and the exponent goes from 10 to 11, giving "1E+11".
            kept.insert(kept.begin(), '1');
            kept.pop_back();
            ++exponent;
        }
    }
    while (kept.size() > 1 && kept.back() == '0') kept.pop_back();

    std::string out = value < 0 ? "-" : "";
    // The exponent is tested after rounding. 0.0001f is stored slightly below 1e-4, with exponent
    // -5, but the carry lifts it to -4 and it reads "0.0001".
    if (exponent < -4 || exponent >= 7) {
        // scientific, as "G7" writes it: one digit, the rest after the point, "E+07" / "E-05"
        out += kept.substr(0, 1);
        if (kept.size() > 1) out += "." + kept.substr(1);
        out += fmt::format("E{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
    } else if (exponent < 0) {
        out += "0." + std::string(size_t(-exponent - 1), '0') + kept;
    } else {
        // Digits before the point: 12.5 keeps "125" with exponent 1, so two go in front; 1000
        // keeps "1" and is filled up with three zeros.
        const size_t whole = size_t(exponent) + 1;
        if (kept.size() <= whole) {
            out += kept + std::string(whole - kept.size(), '0');
        } else {
            out += kept.substr(0, whole) + "." + kept.substr(whole);
        }
    }
    return out;
}

std::string WholeNumberText(float value) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    // Rounded before formatting, because the formatter takes ties to even and would show 2.5 as
    // "2".
    double rounded = std::round(double(value));
    if (rounded == 0.0) rounded = 0.0;  // no "-0"
    return fmt::format("{:.0f}", rounded);
}

std::string ZeroPadded(long long value, int digits) {
    if (digits < 1) digits = 1;
    // The sign is written apart so that it does not use up a padding place; formatting -5 directly
    // to width 2 would give "-5".
    if (value < 0) {
        // the magnitude of LLONG_MIN does not fit a long long; go through unsigned
        const unsigned long long magnitude = 0ULL - static_cast<unsigned long long>(value);
        return fmt::format("-{:0{}}", magnitude, digits);
    }
    return fmt::format("{:0{}}", value, digits);
}

std::string MinutesSecondsText(int minutes, int seconds) {
    return ZeroPadded(minutes, 2) + ":" + ZeroPadded(seconds, 2);
}

std::string TimerText(float seconds) {
    if (!std::isfinite(seconds)) return MinutesSecondsText(0, 0);
    const double s = seconds;
    // Minutes are not split into hours: 3600 seconds read "60:00".
    return MinutesSecondsText(TruncateToInt(s / 60.0), TruncateToInt(std::fmod(s, 60.0)));
}

std::string HoursMinutesSecondsText(int hours, int minutes, int seconds) {
    return ZeroPadded(hours, 1) + ":" + ZeroPadded(minutes, 2) + ":" + ZeroPadded(seconds, 2);
}

std::optional<int> TryParseWholeNumber(std::string_view text) {
    text = TrimBlanks(text);
    // from_chars takes a minus but no plus, so the plus is removed here. A digit must follow, or
    // "+-5" would pass as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Refuses overflow, such as 2147483648, and leftovers, such as the ".5" of "12.5".
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

int ParseWholeNumber(std::string_view text) { return TryParseWholeNumber(text).value_or(0); }

}  // namespace sundral
