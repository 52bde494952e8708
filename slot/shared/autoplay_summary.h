// What an autoplay run reports, for both slot machines' drivers: the run's coins and the one
// summary line the program prints, and the options a run is started with.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/math.h"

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
    // the driver counted the grants where they were paid (the profile's ledger); otherwise
    // FinishAutoplay takes them as what the balance moved besides the bets and the wins
    bool grantsCounted = false;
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

// A driver's finger: a press goes down at a screen point in one frame and comes up there at the
// next, through the engine's input queue, as the platform would deliver a tap.
class AutoplayPointer {
public:
    void Press(Engine& engine, Vec2 point);
    // Lifts a press made on an earlier frame; true if one was lifted (the frame is then spent).
    bool Release(Engine& engine);

private:
    std::optional<Vec2> held_;
};

// Every this many spins an autoplay run logs one sample of its footprint (the long soak reads
// them): "AUTOPLAY: sample spins 10000 rss-kb 61234 objects 812 behaviours 640 sequences 12".
inline constexpr int kAutoplaySampleSpins = 10000;
// Logs that sample now, `spins` into the run: resident memory (0 where the system does not
// tell), the live game objects of the scene and the kept ones, the live behaviours and the
// running sequences.
void LogAutoplaySample(Engine& engine, int spins);

// Ends a run: the final balance and what was granted besides the spins' wins go into the
// summary, an early stop is logged, and the summary reaches `options.onFinished` (by default
// its line is printed on stdout); then the program is asked to end if the options say so.
void FinishAutoplay(Engine& engine, const AutoplayOptions& options, AutoplaySummary& summary, double finalBalance,
                    std::string stoppedEarly);

}  // namespace sundral
