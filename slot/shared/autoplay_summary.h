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
    float totalBet = 0;
    // coins the spins won (their line wins, free spins' included)
    float totalWin = 0;
    // coins from anything else (bonus games, gifts, rewards): start − bet + win + granted = final
    float granted = 0;
    float startBalance = 0;
    float finalBalance = 0;
    // why the run ended before its spins were played ("" when it played them all)
    std::string stoppedEarly;
};

// "autoplay: spins 200, total bet 400, total win 350, granted 100, start balance 1000, final balance 1050"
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

// Ends a run: the final balance and what was granted besides the spins' wins go into the
// summary, an early stop is logged, and the summary reaches `options.onFinished` (by default
// its line is printed on stdout); then the program is asked to end if the options say so.
void FinishAutoplay(Engine& engine, const AutoplayOptions& options, AutoplaySummary& summary, float finalBalance,
                    std::string stoppedEarly);

}  // namespace sundral
