// The wall clock the game reads for dates (free bonus, wheel countdown, reminders): the system's
// in play, a settable one in tests. Frame time is core/time.h's, not this.
#pragma once

#include <chrono>

#include "core/date_time.h"

namespace sundral {

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime NowUtc() const = 0;
    // the current wall-clock time of the system time zone
    virtual DateTime NowLocal() const { return ToLocalTime(NowUtc()); }
};

class SystemClock final : public Clock {
public:
    DateTime NowUtc() const override {
        const auto since = std::chrono::system_clock::now().time_since_epoch();
        const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
        return {kUnixEpochTicks + ticks, DateTimeKind::Utc};
    }
};

// Stands still until a test moves it. Local readings still go through the system time zone,
// so a test picks the zone with TZ (and tzset()).
class ManualClock final : public Clock {
public:
    explicit ManualClock(DateTime utc = {kUnixEpochTicks, DateTimeKind::Utc}) { Set(utc); }

    DateTime NowUtc() const override { return now_; }
    // Local and Unspecified values are taken as local wall-clock readings.
    void Set(DateTime value) { now_ = ToUniversalTime(value); }
    void Advance(TimeSpan span) { now_ = now_ + span; }

private:
    DateTime now_;
};

}  // namespace sundral
