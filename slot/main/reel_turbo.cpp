// Turbo and quick stop (see reel_turbo.h).
#include "slot/main/reel_turbo.h"

#include "core/engine.h"
#include "core/prefs.h"
#include "core/ui.h"
#include "profile/pref_keys.h"
#include "slot/main/olvar_slots.h"
#include "slot/main/spin_press.h"

namespace sundral {

ReelSpeedSettings LoadReelSpeedSettings(const Prefs& prefs) {
    return {.turbo = prefs.GetInt(prefkeys::kTurbo) == 1, .quickStop = prefs.GetInt(prefkeys::kQuickStop) == 1};
}

void StoreReelSpeedSettings(Prefs& prefs, const ReelSpeedSettings& settings) {
    prefs.SetInt(prefkeys::kTurbo, settings.turbo ? 1 : 0);
    prefs.SetInt(prefkeys::kQuickStop, settings.quickStop ? 1 : 0);
}

void ReelTurbo::Start() {
    settings_ = LoadReelSpeedSettings(*engine().services.prefs);
    if (OlvarSlots* m = machine.Get()) baseSpeed_ = m->spinSpeed;
    ShowStates();
}

void ReelTurbo::SetTurbo(bool on) {
    settings_.turbo = on;
    Store();
}

void ReelTurbo::SetQuickStop(bool on) {
    settings_.quickStop = on;
    Store();
}

void ReelTurbo::Store() {
    StoreReelSpeedSettings(*engine().services.prefs, settings_);
    ShowStates();
}

void ReelTurbo::ShowStates() {
    if (turboState) turboState->text = settings_.turbo ? "ON" : "OFF";
    if (quickStopState) quickStopState->text = settings_.quickStop ? "ON" : "OFF";
}

void ReelTurbo::Update(float) {
    OlvarSlots* m = machine.Get();
    if (!m || !m->HasStarted()) return;
    const float speed = settings_.turbo ? baseSpeed_ * turboFactor : baseSpeed_;
    if (m->spinSpeed != speed) m->spinSpeed = speed;

    if (!settings_.quickStop || !m->spinning || !ReelsMoving(*m) || !SpinPressedThisFrame(engine(), *m)) return;
    // the machine refuses and counts this press in its own update; its reel motion, next in that
    // update, finds every travelling reel at its stop (the overshoot below its rest)
    for (const auto& reel : m->reelInfo) {
        if (!reel.spinning || !reel.reel) continue;
        Vec3 p = reel.reel->transform.position();
        p.y = reel.targetPosition - float(m->reboundAmount);
        reel.reel->transform.SetPosition(p);
    }
    ++quickStops_;
}

}  // namespace sundral
