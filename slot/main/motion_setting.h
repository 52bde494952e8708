// The player's reduced-motion setting (core/reduced_motion.h): remembered, switched on the
// settings panel, and in force for the run together with the program's --reduced-motion.
#pragma once

namespace sundral {

class Engine;

// Puts the stored setting (or the command line's) in force and makes sure the flash guard runs.
void ApplyMotionSetting(Engine& engine);
// The settings panel's switch: stores the opposite setting and puts it in force.
void ToggleReducedMotion(Engine& engine);
// What the switch shows: the stored setting (the command line's is for one run only).
bool StoredReducedMotion(Engine& engine);

}  // namespace sundral
