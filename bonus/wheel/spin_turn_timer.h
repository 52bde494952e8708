// The free-turn countdown: while shown, it counts 30 minutes from the stamp stored under
// "TIMER_KEY" and offers the free turn when they have run out.
#pragma once

#include <string_view>

#include "core/behaviour.h"
#include "core/date_time.h"
#include "profile/pref_keys.h"

namespace sundral {

class UIText;
class Clock;

class SpinTurnTimer : public Behaviour {
public:
    Ref<UIText> timerText;
    TimeSpan remainingTime;
    // the moment from which the wait is counted (local time)
    DateTime timeStamp;
    static constexpr TimeSpan nextFreeTurn = TimeSpan::FromMinutes(30);
    // the stamp's preference key (profile/pref_keys.h)
    static constexpr std::string_view TIMER_KEY = prefkeys::kWheelTimerKey;

    // each time it is shown: the stamp from the store
    void OnEnable() override;
    void Update(float deltaTime) override;
    void OnApplicationPause(bool paused) override;

    void ActivateFreeSpin();

    // The countdown's text for a remaining time: "Next Free Spin: 0:29:05".
    static std::string CountdownText(TimeSpan remaining);
    // The stamp a stored text stands for at `now`: now for a missing key, the smallest date for
    // an unreadable text (a free turn is due at once), now for a stamp later than now (a clock
    // set back would otherwise hold the turn until it catches up).
    static DateTime StampFromStore(bool hasKey, std::string_view text, DateTime now);

    std::string_view ClassName() const override { return "SpinTurnTimer"; }

private:
    DateTime Now();
};

}  // namespace sundral
