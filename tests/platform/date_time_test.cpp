// Packed date-times, the general date-time text and local time under chosen time zones.
#include "core/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "core/clock.h"

namespace sundral {
namespace {

// POSIX zone rules need no zone database: US Pacific with its daylight saving, India (+5:30,
// no daylight saving) and UTC.
constexpr const char* kPacific = "PST8PDT,M3.2.0,M11.1.0";
// POSIX offsets are what must be added to local time to reach UTC, so a zone east of Greenwich has
// a minus sign: -5:30 here means UTC+5:30.
constexpr const char* kIndia = "IST-5:30";
constexpr const char* kUtc = "UTC0";

// TZ belongs to the whole process, so each test that changes it must put it back, or later tests
// would run in the wrong zone.
class TimeZone : public ::testing::Test {
protected:
    void SetUp() override {
        // The text is copied because a later setenv may invalidate the pointer from getenv. The
        // optional tells a variable that was unset from one that was empty.
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
    }
    void TearDown() override {
        if (saved_) setenv("TZ", saved_->c_str(), 1);
        else unsetenv("TZ");
        // The C library keeps its own parsed copy of the zone; without this call it could go on
        // using the test's zone.
        tzset();
    }
    static void Use(const char* zone) {
        setenv("TZ", zone, 1);
        // Needed after every change of TZ, since not every local time function rereads the
        // variable by itself.
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

// A date that does not exist fails the test but still returns a default value, so the caller can
// carry on.
DateTime At(int y, int mo, int d, int h, int mi, int s, DateTimeKind kind) {
    auto t = DateTime::FromCivil(y, mo, d, h, mi, s, kind);
    EXPECT_TRUE(t.has_value()) << y << "-" << mo << "-" << d;
    return t.value_or(DateTime{});
}

using DateTimePacking = TimeZone;

TEST_F(DateTimePacking, TheStoredExampleIsNoonUtcHeldAsLocalTimeInEveryZone) {
    const DateTime noonUtc = At(2018, 5, 25, 12, 0, 0, DateTimeKind::Utc);
    for (const char* zone : {kUtc, kPacific, kIndia}) {
        Use(zone);
        const DateTime local = ToLocalTime(noonUtc);
        // The packed number holds the UTC ticks, not the local ones, so it is the same in every
        // zone. Noon is 636628464000000000 ticks; setting only the top bit subtracts 2^63, which
        // gives -8586743572854775808.
        EXPECT_EQ(PackedDateTimeText(local), "-8586743572854775808") << zone;
        const auto back = ParsePackedDateTimeText("-8586743572854775808");
        ASSERT_TRUE(back) << zone;
        EXPECT_EQ(*back, local) << zone;
        EXPECT_EQ(ToUniversalTime(*back), noonUtc) << zone;
    }
    Use(kPacific);
    EXPECT_EQ(ToLocalTime(noonUtc).ToCivil().hour, 5);  // PDT is UTC-7
}

TEST_F(DateTimePacking, EveryKindRoundTripsAcrossTheWholeRange) {
    Use(kPacific);
    const DateTime samples[] = {
        DateTime::MinValue(),
        DateTime::MaxValue(),
        At(1970, 1, 1, 0, 0, 0, DateTimeKind::Unspecified),
        At(2018, 5, 25, 12, 0, 0, DateTimeKind::Unspecified),
        At(2024, 2, 29, 23, 59, 59, DateTimeKind::Unspecified) + TimeSpan{1234567},
        // the first hour after the spring change and the repeated autumn hour, Pacific time
        At(2024, 3, 10, 3, 30, 0, DateTimeKind::Unspecified),
        At(2024, 11, 3, 0, 30, 0, DateTimeKind::Unspecified),
    };
    for (DateTimeKind kind : {DateTimeKind::Unspecified, DateTimeKind::Utc, DateTimeKind::Local}) {
        for (DateTime sample : samples) {
            // Only the ticks of the sample are used; the kind comes from the outer loop, so each
            // reading is tried under all three kinds.
            DateTime value{sample.ticks, kind};
            // a local reading near the ends of the range would leave it in UTC
            if (kind == DateTimeKind::Local && (sample.ticks < kTicksPerDay || sample.ticks > DateTime::kMaxTicks - kTicksPerDay))
                continue;
            const int64_t packed = PackDateTime(value);
            const auto back = UnpackDateTime(packed);
            ASSERT_TRUE(back) << "kind " << int(kind) << " ticks " << sample.ticks;
            EXPECT_EQ(*back, value) << "kind " << int(kind) << " ticks " << sample.ticks;
            EXPECT_EQ(ParsePackedDateTimeText(PackedDateTimeText(value)), value);
        }
    }
}

TEST_F(DateTimePacking, TheTopTwoBitsDecideTheKind) {
    // A fixed offset without daylight saving makes the expected local value a plain addition of
    // 330 minutes.
    Use(kIndia);
    const int64_t ticks = At(2018, 5, 25, 12, 0, 0, DateTimeKind::Utc).ticks;
    // The largest date is below 2^62, so ticks never reach the top two bits. Bits 01 mean UTC and
    // 00 mean unspecified.
    const auto utc = UnpackDateTime(ticks | (int64_t(1) << 62));
    const auto unspecified = UnpackDateTime(ticks);
    // The bits are set in unsigned arithmetic because these values do not fit a positive int64_t.
    // Both 10 and 11 must read as local.
    const auto local10 = UnpackDateTime(int64_t(uint64_t(ticks) | (uint64_t(1) << 63)));
    const auto local11 = UnpackDateTime(int64_t(uint64_t(ticks) | (uint64_t(3) << 62)));
    ASSERT_TRUE(utc && unspecified && local10 && local11);
    EXPECT_EQ(*utc, (DateTime{ticks, DateTimeKind::Utc}));
    EXPECT_EQ(*unspecified, (DateTime{ticks, DateTimeKind::Unspecified}));
    // The low bits are UTC ticks, so unpacking a local value adds the zone's offset: 12:00 becomes
    // 17:30.
    const DateTime expectedLocal{ticks + 330 * kTicksPerMinute, DateTimeKind::Local};
    EXPECT_EQ(*local10, expectedLocal);
    EXPECT_EQ(*local11, expectedLocal);
}

TEST_F(DateTimePacking, TextThatIsNotAWholeNumberOrAPossibleDateReadsAsNoDate) {
    // With a zero offset the "-1" case stays one tick before the first date; no zone shift can
    // carry it into the range.
    Use(kUtc);
    for (const char* text : {"", "   ", "abc", "12x", "1.5", "1e5", "--5", "+-5", "+", "0x10",
                             "99999999999999999999", "3155378976000000000" /* one tick past 9999 */,
                             "-1" /* local bits, one tick before 0001-01-01 in UTC */}) {
        EXPECT_FALSE(ParsePackedDateTimeText(text).has_value()) << '"' << text << '"';
    }
    // Surrounding spaces and a single plus sign are accepted. The top two bits of this number are
    // 00, so the kind is unspecified.
    EXPECT_EQ(ParsePackedDateTimeText("  +636628464000000000 "),
              (DateTime{636628464000000000, DateTimeKind::Unspecified}));
}

using LocalTime = TimeZone;

TEST_F(LocalTime, FollowsTheSystemZoneAndItsDaylightSaving) {
    Use(kPacific);
    EXPECT_EQ(ToLocalTime(At(2018, 1, 15, 12, 0, 0, DateTimeKind::Utc)).ToCivil().hour, 4);   // PST
    EXPECT_EQ(ToLocalTime(At(2018, 7, 15, 12, 0, 0, DateTimeKind::Utc)).ToCivil().hour, 5);   // PDT
    Use(kIndia);
    const CivilTime india = ToLocalTime(At(2018, 7, 15, 12, 0, 0, DateTimeKind::Utc)).ToCivil();
    EXPECT_EQ(india.hour, 17);
    // The half hour shows that the offset is not rounded to whole hours.
    EXPECT_EQ(india.minute, 30);
}

TEST_F(LocalTime, TicksOutsideYearsOneToNineThousandNineHundredNinetyNineAreTakenAtTheNearestEnd) {
    Use(kIndia);
    // Both ends of int64_t are included because adding an offset to them directly would overflow.
    for (int64_t ticks : {std::numeric_limits<int64_t>::min(), int64_t(-1), DateTime::kMaxTicks + 1,
                          std::numeric_limits<int64_t>::max()}) {
        SCOPED_TRACE(ticks);
        const DateTime local = ToLocalTime({ticks, DateTimeKind::Utc});
        EXPECT_GE(local.ticks, 0);
        // The result needs the limit as well as the input: the last tick of year 9999 plus 5:30
        // would fall outside the range again.
        EXPECT_LE(local.ticks, DateTime::kMaxTicks);
        const DateTime utc = ToUniversalTime({ticks, DateTimeKind::Local});
        // The input is clamped first, then the result may differ from it by no more than a zone
        // offset; 14 hours is the widest in use. For -1 the clamped input is 0.
        EXPECT_LE(std::abs(utc.ticks - std::clamp<int64_t>(ticks, 0, DateTime::kMaxTicks)), 14 * kTicksPerHour);
        // The value is not checked; the call only has to return for ticks this far out.
        LocalUtcOffsetSeconds(ticks);
    }
}

TEST_F(LocalTime, AWallClockReadingAroundAChangeResolvesToOneInstant) {
    // The other choice would be an hour off in both cases: the later 01:30 (PST) is 09:30 UTC, and
    // 02:30 read with PDT is also 09:30 UTC.
    Use(kPacific);
    // 01:30 on 2024-11-03 happens twice (PDT, then PST): the earlier instant, 08:30 UTC
    EXPECT_EQ(ToUniversalTime(At(2024, 11, 3, 1, 30, 0, DateTimeKind::Local)),
              At(2024, 11, 3, 8, 30, 0, DateTimeKind::Utc));
    // 02:30 on 2024-03-10 never happens: read with the offset before the change (PST)
    EXPECT_EQ(ToUniversalTime(At(2024, 3, 10, 2, 30, 0, DateTimeKind::Local)),
              At(2024, 3, 10, 10, 30, 0, DateTimeKind::Utc));
}

TEST_F(LocalTime, TheManualClockReadsLocalTimeThroughTheZone) {
    Use(kIndia);
    // The clock is set to a UTC instant and converts when read: 12:00 plus 5:30 gives 17:30, and
    // 45 minutes more give 18:15.
    ManualClock clock(At(2018, 5, 25, 12, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(clock.NowLocal(), At(2018, 5, 25, 17, 30, 0, DateTimeKind::Local));
    clock.Advance(TimeSpan::FromMinutes(45));
    EXPECT_EQ(clock.NowLocal(), At(2018, 5, 25, 18, 15, 0, DateTimeKind::Local));
}

TEST(GeneralDateTimeText, IsTheEnUsShortDateAndLongTimeAndReadsBack) {
    struct Case {
        CivilTime civil;
        const char* text;
    };
    // Hours 0 and 12 are both written as 12, told apart by AM and PM, and 13 becomes 1. Month, day
    // and hour have no leading zero; minutes and seconds have two digits and the year four.
    const Case cases[] = {
        {{2018, 5, 25, 12, 0, 0}, "5/25/2018 12:00:00 PM"},
        {{2018, 5, 25, 0, 0, 5}, "5/25/2018 12:00:05 AM"},
        {{2018, 12, 1, 13, 7, 9}, "12/1/2018 1:07:09 PM"},
        {{2018, 1, 31, 11, 59, 59}, "1/31/2018 11:59:59 AM"},
        {{1, 1, 1, 0, 0, 0}, "1/1/0001 12:00:00 AM"},
        {{9999, 12, 31, 23, 59, 59}, "12/31/9999 11:59:59 PM"},
    };
    for (const auto& c : cases) {
        const auto value = DateTime::FromCivil(c.civil, DateTimeKind::Local);
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(GeneralDateTimeText(*value), c.text);
        // the text carries no zone: it reads back as the same wall-clock time, kind unspecified
        EXPECT_EQ(ParseGeneralDateTimeText(c.text), (DateTime{value->ticks, DateTimeKind::Unspecified})) << c.text;
    }
}

TEST(GeneralDateTimeText, AcceptsLooserFormsOfTheSameCulture) {
    const DateTime halfPastTwo = At(2018, 5, 25, 14, 30, 0, DateTimeKind::Unspecified);
    // Without AM or PM the hour is read on the 24-hour clock, and missing seconds count as zero.
    EXPECT_EQ(ParseGeneralDateTimeText("5/25/2018 14:30"), halfPastTwo);
    EXPECT_EQ(ParseGeneralDateTimeText("  05/25/2018   2:30:00   pm "), halfPastTwo);
    // A date alone means midnight at its start.
    EXPECT_EQ(ParseGeneralDateTimeText("5/25/2018"), At(2018, 5, 25, 0, 0, 0, DateTimeKind::Unspecified));
}

TEST(GeneralDateTimeText, UnreadableTextGivesTheSmallestDateTime) {
    // A month of 25, 30 February, hour 13 beside PM, a two-digit year, trailing words, minute 60
    // and hour 24 are each refused whole, never rolled over or partly read.
    for (const char* text : {"", "garbage", "25/5/2018 12:00:00 PM", "2/30/2018 12:00:00 PM",
                             "5/25/2018 13:00:00 PM", "5/25/18 12:00:00 PM", "5/25/2018 12:00:00 PM extra",
                             "5/25/2018 12:60:00", "5/25/2018 24:00:00", "-8586743572854775808"}) {
        // Failure has no separate signal, so a caller cannot tell unreadable text from a genuine
        // "1/1/0001 12:00:00 AM".
        EXPECT_EQ(ParseGeneralDateTimeText(text), DateTime::MinValue()) << '"' << text << '"';
    }
}

TEST(TimeSpanComponents, CarryTheSignOfASpanThatHasRunOut) {
    // 30:00 minus 31:05 is -65 seconds. The parts are cut toward zero, giving 0 hours, -1 minute
    // and -5 seconds.
    const TimeSpan left = TimeSpan::FromMinutes(30) - TimeSpan::FromSeconds(31 * 60 + 5);
    EXPECT_EQ(left.Hours(), 0);
    EXPECT_EQ(left.Minutes(), -1);
    EXPECT_EQ(left.Seconds(), -5);
    // The hours part above is 0 and shows no sign, so a check for a span that has run out should
    // use the total.
    EXPECT_LT(left.TotalMinutes(), 0);
    // Whole days are taken out of the hours part: 25 hours and 3 minutes read as 1 day, 1 hour and
    // 3 minutes.
    const TimeSpan day = TimeSpan::FromHours(25) + TimeSpan::FromMinutes(3);
    EXPECT_EQ(day.Days(), 1);
    EXPECT_EQ(day.Hours(), 1);
    EXPECT_EQ(day.Minutes(), 3);
}

}  // namespace
}  // namespace sundral
