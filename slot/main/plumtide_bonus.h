// The free-spin and pick-bonus parts of the scene "Plumtide": the free-spin HUD and banner, the
// bonus-spin offer's button, and the chest game that the bonus camera shows beside the reels.
#pragma once

namespace sundral {

class OlvarSlots;
class Scene;
struct MachineConfig;

// the chest game's place in the world, beside the slot view so neither camera sees the other's
inline constexpr float kBonusWorldX = 40;

// Makes the objects and hands the machine those it holds directly. Runs before the machine takes
// its file (Configure finds the bonus props by the names the file gives).
void BuildPlumtideBonus(Scene& scene, OlvarSlots& slots, const MachineConfig& config);

}  // namespace sundral
