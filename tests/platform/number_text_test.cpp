// The displays' number texts and the whole-number reader, as tables of cases.
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace sundral {
namespace {

// Checks the texts that displays show for numbers and times, and the reader that turns text back
// into a whole number. Most tests walk a table of inputs and expected texts and name the input
// when a row fails. The rows sit at the edges where the form changes: seven significant digits,
// the switch to an exponent, halves, negative values, and values that are not finite.
TEST(FloatText, WritesTheGeneralSevenDigitForm) {
    struct Case {
        float value;
        const char* text;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Plain digits run from 0.0001 to 9999999, with an exponent outside that range. 12345678 has
    // eight digits, so it is cut to seven with rounding: 1.234568E+07. The tie 2000000.5 gives
    // 2000001, where rounding to even would give 2000000.
    const Case cases[] = {
        {0.25f, "0.25"},
        {12.5f, "12.5"},
        {1000.0f, "1000"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {-3.75f, "-3.75"},
        {0.1f, "0.1"},                 // the float's 0.100000001... shows as 0.1
        {1.0f / 3.0f, "0.3333333"},
        {2.0f / 3.0f, "0.6666667"},
        {1234567.0f, "1234567"},
        {9999999.0f, "9999999"},
        {10000000.0f, "1E+07"},
        {12345678.0f, "1.234568E+07"},
        {16777216.0f, "1.677722E+07"},
        {3.4028235e38f, "3.402823E+38"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {0.000012345f, "1.2345E-05"},
        {123.456f, "123.456"},
        {1.5e-10f, "1.5E-10"},
        // exact ties of the seventh digit round away from zero, as the platform form does
        {2000000.5f, "2000001"},
        {123456.25f, "123456.3"},
        {-123456.25f, "-123456.3"},
        {9999999.5f, "1E+07"},
        {0.5f, "0.5"},
        {1.401298e-45f, "1.401298E-45"},
        {inf, "Infinity"},
        {-inf, "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(FloatText(c.value), c.text) << "value " << c.value;
}

TEST(FloatText, IgnoresTheProcessLocale) {
    // a locale with a decimal comma, when the machine has one; the text must not change
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE locale on this machine";
    EXPECT_EQ(FloatText(12.5f), "12.5");
    EXPECT_EQ(WholeNumberText(1234567.0f), "1234567");
    // The locale belongs to the whole process, so a decimal comma left in place would reach the
    // tests that run after this one.
    std::setlocale(LC_ALL, "C");
}

TEST(WholeNumberText, RoundsHalvesAwayFromZeroWithoutSeparators) {
    struct Case {
        float value;
        const char* text;
    };
    // A value that rounds to zero from below loses its sign: -0.4 gives 0. A float cannot hold
    // 16777217, so the expected text is that of its neighbour.
    const Case cases[] = {
        {0.0f, "0"},        {2.5f, "3"},          {2.4f, "2"},        {-2.5f, "-3"},
        {-0.4f, "0"},       {999.5f, "1000"},     {1234567.0f, "1234567"},
        {100000000.0f, "100000000"},              {16777217.0f, "16777216"},  // nearest float
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(WholeNumberText(c.value), c.text) << "value " << c.value;
}

TEST(TimerTexts, FillTheTwoDigitAndCountdownFormats) {
    EXPECT_EQ(MinutesSecondsText(1, 59), "01:59");
    EXPECT_EQ(MinutesSecondsText(120, 0), "120:00");
    EXPECT_EQ(HoursMinutesSecondsText(0, 29, 5), "0:29:05");
    EXPECT_EQ(HoursMinutesSecondsText(12, 0, 0), "12:00:00");
    // a countdown that has run out shows its negative components as they are
    EXPECT_EQ(HoursMinutesSecondsText(0, -1, -5), "0:-01:-05");
    // The magnitude of this value does not fit a long long, so padding that simply negates a
    // negative number would overflow here.
    EXPECT_EQ(ZeroPadded(std::numeric_limits<long long>::min(), 2), "-9223372036854775808");
}

TEST(TimerTexts, ABoostCountdownTruncatesMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    // 119.6 s is one minute and 59.6 s, shown as 01:59; rounding would show two full minutes too
    // early. Negative, infinite and NaN inputs give 00:00, and an hour stays 60 minutes.
    const Case cases[] = {
        {119.6f, "01:59"}, {59.9f, "00:59"}, {120.0f, "02:00"}, {0.0f, "00:00"},
        {-0.5f, "00:00"},  {3600.0f, "60:00"},
        {std::numeric_limits<float>::quiet_NaN(), "00:00"},
        {std::numeric_limits<float>::infinity(), "00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimerText(c.seconds), c.text) << "seconds " << c.seconds;
}

TEST(WholeNumberReading, ReadsSignedDecimalsAndGivesZeroForAnythingElse) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // Blanks around the number are accepted, blanks inside it are not. One past either the largest
    // int or a valid last digit gives no value instead of a wrapped or partial one.
    const Case cases[] = {
        {"42", 42},         {" 7 ", 7},         {"+3", 3},          {"-12", -12},
        {"0", 0},           {"2147483647", 2147483647},             {"-2147483648", -2147483647 - 1},
        {"2147483648", {}}, {"", {}},           {"  ", {}},         {"abc", {}},
        {"12abc", {}},      {"1.5", {}},        {"+", {}},          {"+-1", {}},
        {"1 2", {}},        {"0x1A", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TryParseWholeNumber(c.text), c.value) << '"' << c.text << '"';
        // Zero stands both for the text 0 and for a failed read, so a caller that must tell them
        // apart needs TryParseWholeNumber.
        EXPECT_EQ(ParseWholeNumber(c.text), c.value.value_or(0)) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace sundral
