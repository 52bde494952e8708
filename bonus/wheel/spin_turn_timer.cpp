// The free-turn countdown and its stamp in the preference store.
#include "bonus/wheel/spin_turn_timer.h"

#include "bonus/wheel/ui_manager.h"
#include "core/clock.h"
#include "core/engine.h"
#include "core/number_text.h"
#include "core/prefs.h"
#include "core/ui.h"

namespace sundral {

// Counts down to a free turn from a stamp held as local time. OnEnable loads the stamp, Update
// derives the remaining time from the clock, and ActivateFreeSpin hands the turn to UIManager and
// hides the timer. The stamp is written back only when the application pauses.
DateTime SpinTurnTimer::Now() { return engine().services.clock->NowLocal(); }

DateTime SpinTurnTimer::StampFromStore(bool hasKey, std::string_view text, DateTime now) {
    if (!hasKey) return now;
    const DateTime stamp = ParseGeneralDateTimeText(text);
    return stamp.ticks > now.ticks ? now : stamp;
}

std::string SpinTurnTimer::CountdownText(TimeSpan remaining) {
    return "Next Free Spin: " + HoursMinutesSecondsText(remaining.Hours(), remaining.Minutes(), remaining.Seconds());
}

void SpinTurnTimer::OnEnable() {
    const Prefs& prefs = *engine().services.prefs;
    const bool hasKey = prefs.HasKey(TIMER_KEY);
    timeStamp = StampFromStore(hasKey, hasKey ? prefs.GetString(TIMER_KEY) : std::string(), Now());
}

void SpinTurnTimer::Update(float) {
    // Recomputed from the clock instead of summed from frame times: a stamp of 10:00 read at 10:10
    // leaves 20 minutes.
    remainingTime = nextFreeTurn - (Now() - timeStamp);
    if (timerText) timerText->text = CountdownText(remainingTime);
    if (remainingTime.TotalMinutes() <= 0) ActivateFreeSpin();
}

void SpinTurnTimer::ActivateFreeSpin() {
    timeStamp = Now();
    if (UIManager* m = UIManager::Find(engine())) m->ActivateFreeSpin();
    gameObject().SetActive(false);
}

void SpinTurnTimer::OnApplicationPause(bool paused) {
    // Resuming needs no work, since the next Update reads the clock again.
    if (!paused) return;
    Prefs& prefs = *engine().services.prefs;
    prefs.SetString(TIMER_KEY, GeneralDateTimeText(timeStamp));
    prefs.Save();
}

}  // namespace sundral
