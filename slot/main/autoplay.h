// Autoplay (attract mode and soak runs): presses the Spin button through the pointer, as a player
// would, whenever the machine takes a spin, answers the panels a spin opens, and reports the
// run's coins once the last spin and everything it set off have been played out.
#pragma once

#include "slot/shared/autoplay_summary.h"

namespace sundral {

class Engine;

// (AutoplaySummary, SummaryLine and AutoplayOptions: slot/shared/autoplay_summary.h)

// Drives the game from the engine's per-frame service step, in whichever scene is loaded.
//
// Each frame the driver looks for the slot machine. When the machine takes a spin it presses the
// Spin button at its projected screen point (pointer down, next frame up). Otherwise it answers
// what is open, the way a player would, by pressing through the pointer:
//   - the best-ranked shown, interactable UI button or object with a 3D collider whose object is
//     named like an answer ("BonusSpin…", "Collect…", "Continue…", "Close…", "OK", "Take…", "Claim…", "Start…",
//     "notnow", "rateusoff", "CloseInternetPanel", "PaytableClose", "SettingsClose",
//     "quitboostpanel", "No", or any name holding "Answer");
//   - during the pick bonus, a random shown object tagged "Item" (a chest), through the bonus
//     camera.
// It never presses "Yes" (quit), a store or privacy link, or a button that leaves the machine's
// scene. In a scene without the machine (the way in, a bonus game's stand-in) it presses the UI
// button that leads on, "Continue" or "Leave" (on the consent screen "No", which shares nothing,
// then "Close"), and leaves a game's own scene to that game's
// autoplay; what a game carries back is counted, as the profile's ledger counts it, among the
// granted coins. It takes no double-up offer.
// A run with no progress for two minutes of game time, or too poor for the next spin, ends early.
void StartAutoplay(Engine& engine, AutoplayOptions options);

}  // namespace sundral
