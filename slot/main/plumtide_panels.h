// The panels of the scene "Plumtide" that the controls open: quit, rate us, no connection, the
// pay table (drawn from the machine's own data) and the settings panel, each a UI canvas whose
// buttons call the machine's operation of their name.
#pragma once

#include <string_view>

namespace sundral {

// The settings panel's area, on its back, that the features of our own fill with their rows
// (420 × 248 reference pixels).
inline constexpr std::string_view kFeatureSettingsArea = "FeatureSettings";

class OlvarSlots;
class Scene;
struct MachineConfig;

// Makes the panels, hidden, and hands them to the machine (after its Configure).
void BuildPlumtidePanels(Scene& scene, OlvarSlots& slots, const MachineConfig& config);

}  // namespace sundral
