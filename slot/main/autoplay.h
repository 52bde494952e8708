// Autoplay (attract mode and soak runs): presses the Spin button through the pointer, as a player
// would, whenever the machine takes a spin, answers the panels a spin opens, and reports the
// run's coins once the last spin and everything it set off have been played out.
#pragma once

#include <functional>
#include <string>

namespace sundral {

class Engine;

struct AutoplaySummary {
    // spins paid for
    int spins = 0;
    double totalBet = 0;
    // coins the spins won (their line wins, free spins' included)
    double totalWin = 0;
    // coins from anything else (bonus games, gifts, rewards), counted where they are paid
    double granted = 0;
    double startBalance = 0;
    double finalBalance = 0;
    // start − bet + win + granted = final: each side counted on its own, so this is a check
    bool balanced = true;
    // why the run ended before its spins were played ("" when it played them all)
    std::string stoppedEarly;
};

// "autoplay: spins 200, total bet 400, total win 350, granted 100, start balance 1000, final balance 1050"
// (", accounts do not add up" is appended when the check fails)
std::string SummaryLine(const AutoplaySummary& summary);

struct AutoplayOptions {
    int spins = 0;
    // heard once when the run ends; the default prints the summary line on stdout
    std::function<void(const AutoplaySummary&)> onFinished;
    // the program is asked to end when the run ends
    bool quitWhenDone = true;
};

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
// It never presses "Yes" (quit), a store or privacy link, or a button that leaves the scene.
// A run with no progress for two minutes of game time, or too poor for the next spin, ends early.
void StartAutoplay(Engine& engine, AutoplayOptions options);

}  // namespace sundral
