// The boosts' part of the scene "Plumtide": the boost panel with its three offers, the buttons of
// the double-payout offer and of the out-of-money panel, the boost countdowns, the double-payout
// indicator and the win and level-up banners.
#pragma once

namespace sundral {

class OlvarSlots;
class Scene;

// Makes these objects and hands them to the machine. Called once the machine has its data and
// its panels (the offer panels' words and buttons go on their backs).
void BuildPlumtideBoosts(Scene& scene, OlvarSlots& slots);

}  // namespace sundral
