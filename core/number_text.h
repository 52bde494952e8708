// Number texts of the game's displays: the default text of a 32-bit float, whole-number coin
// texts, zero-padded timer fields, and reading whole numbers out of server and store texts.
// Culture-free: "." as the decimal separator, no group separators, whatever the locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sundral {

// General format with up to 7 significant digits, the shortest of fixed and scientific notation,
// no trailing zeros: 0.25, 12.5, 1000, 1234567, 1.234568E+07, 1E-05. Non-finite values read
// "NaN", "Infinity", "-Infinity"; negative zero reads "0".
std::string FloatText(float value);

// A coin, experience or stake amount as a display shows it: rounded to the nearest whole
// number (halves away from zero), no decimals, no separators: 2.5 → "3", -0.4 → "0".
std::string WholeNumberText(float value);

// An integer padded with zeros to at least `digits` digits, the sign in front: 7 → "07",
// -5 → "-05". The ".NET D2" and "00" fillings are both this.
std::string ZeroPadded(long long value, int digits);

// "{0:00}:{1:00}": 1 and 59 → "01:59".
std::string MinutesSecondsText(int minutes, int seconds);
// A boost countdown in seconds as "{0:00}:{1:00}" of its whole minutes and the whole seconds of
// the remainder (both truncated): 119.6 → "01:59", 59.9 → "00:59". Non-finite counts show 00:00.
std::string TimerText(float seconds);
// "{0:D1}:{1:D2}:{2:D2}": 0, 29, 5 → "0:29:05".
std::string HoursMinutesSecondsText(int hours, int minutes, int seconds);

// A whole number of the 32-bit range: optional blanks around it, an optional sign, digits.
std::optional<int> TryParseWholeNumber(std::string_view text);
// The same, 0 when the text is absent or not such a number.
int ParseWholeNumber(std::string_view text);

}  // namespace sundral
