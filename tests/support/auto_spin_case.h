// A case of an autoplay stop-condition table, as the tests of both machines' AUTO button write
// them: what the player chose, how the machine is set up, what the player does while the run
// plays, and how the run must end.
#pragma once

#include <functional>

#include "slot/shared/auto_spin.h"

namespace sundral::test {

template <class World>
struct AutoSpinCase {
    const char* name;
    AutoSpinSettings settings;
    std::function<void(World&)> arrange;
    // called every frame while the run plays: the player's actions
    std::function<void(World&)> during;
    AutoSpinStop reason;
    int spinsTaken;
    // the status line under the AUTO button once the run has ended
    const char* status;
    // presses of Spin by the player, and the spins they started
    int ownPresses = 0;
    int ownSpins = 0;
};

}  // namespace sundral::test
