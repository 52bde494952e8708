// The double-up game in autoplay (attract mode and soak runs). Beside the slot machine's own
// driver, this one takes a double-up offer now and then in "Plumtide" (the "Double" button,
// while the profile's winDoubleBet is set), and in "Blackjack" bets at random on colours and
// suits, collecting at random or at once after a loss — all through the pointer, as a player.
#pragma once

#include <cstdint>

namespace sundral {
class Engine;
}

namespace sundral::cards {

struct DoubleUpAutoplayOptions {
    // chance that an offered double-up is taken
    float takeOffer = 0.1f;
    // chance of collecting after a right guess
    float collectAfterWin = 0.35f;
    // chance that a bet names a colour rather than a suit
    float colourBet = 0.7f;
    // the most bets of one visit; the next press collects
    int maxBets = 8;
    // game seconds between two presses
    float pause = 0.6f;
};

// What the driver has done so far, for a test or a soak's log.
struct DoubleUpAutoplayCounts {
    int offersSeen = 0;
    int offersTaken = 0;
    int bets = 0;
    int collects = 0;
};

// Runs from the engine's per-frame service step, in whichever scene is loaded, for the rest of
// the run; the counts live as long as the engine.
const DoubleUpAutoplayCounts& StartDoubleUpAutoplay(Engine& engine, DoubleUpAutoplayOptions options = {});

}  // namespace sundral::cards
