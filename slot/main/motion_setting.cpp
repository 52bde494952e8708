// The player's reduced-motion setting (see motion_setting.h).
#include "slot/main/motion_setting.h"

#include "core/engine.h"
#include "core/prefs.h"
#include "core/reduced_motion.h"
#include "profile/pref_keys.h"

namespace sundral {

// Only a stored 1 counts as on; any other value reads as off and toggles to 1.
bool StoredReducedMotion(Engine& engine) { return engine.services.prefs->GetInt(prefkeys::kReducedMotion) == 1; }

void ApplyMotionSetting(Engine& engine) {
    MotionSettings& motion = engine.runState.Get<MotionSettings>();
    // With forced set, a stored 0 still gives true, so toggling then changes the stored choice but
    // not the motion.
    motion.reduced = motion.forced || StoredReducedMotion(engine);
    InstallFlashGuard(engine);
}

void ToggleReducedMotion(Engine& engine) {
    engine.services.prefs->SetInt(prefkeys::kReducedMotion, StoredReducedMotion(engine) ? 0 : 1);
    ApplyMotionSetting(engine);
}

}  // namespace sundral
