// Frame time as the game sees it, advanced once per frame by the engine.
#pragma once

#include <cstdint>

namespace sundral {

struct Time {
    // seconds the current frame covers (the fixed step in headless runs)
    float deltaTime = 0;
    // seconds since the engine started, summed from frame times (double, so long runs stay exact)
    double time = 0;
    // frames begun since the engine started; the first frame is 1
    uint64_t frameCount = 0;
    // physics step in seconds
    float fixedDeltaTime = 0.02f;
    // the longest frame time accepted; a stalled frame counts as this long
    float maximumDeltaTime = 0.1f;
};

}  // namespace sundral
