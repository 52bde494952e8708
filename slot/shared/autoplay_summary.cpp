// The autoplay summary line (see autoplay_summary.h).
#include "slot/shared/autoplay_summary.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "core/engine.h"
#include "core/scene.h"

#if defined(__linux__)
#include <unistd.h>
#endif

namespace sundral {

namespace {

// Turns a run's coins into its summary line, puts a driver's taps into the engine's input queue,
// and logs the run's samples and its end. A tap is two calls in order: Press queues a move and a
// down and keeps the point, and a later Release queues the up at that same point. FinishAutoplay
// fills in the balance, the grants and the check before it hands the summary on, since SummaryLine
// only prints the fields as it finds them.
std::string Number(double value) {
    char text[64];
    // A whole number below 1e16 prints without decimals, so 400 gives "400" and 12.5 gives
    // "12.500"; an infinity or NaN takes the second form.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e16)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

}  // namespace

std::string SummaryLine(const AutoplaySummary& s) {
    return "autoplay: spins " + std::to_string(s.spins) + ", total bet " + Number(s.totalBet) + ", total win " +
           Number(s.totalWin) + ", granted " + Number(s.granted) + ", start balance " + Number(s.startBalance) +
           ", final balance " + Number(s.finalBalance) + (s.balanced ? "" : ", accounts do not add up");
}

namespace {

void PushPointer(Engine& engine, InputEvent::Kind kind, Vec2 point) {
    InputEvent e;
    e.kind = kind;
    e.position = point;
    engine.input.Push(std::move(e));
}

}  // namespace

void AutoplayPointer::Press(Engine& engine, Vec2 point) {
    PushPointer(engine, InputEvent::Kind::PointerMove, point);
    PushPointer(engine, InputEvent::Kind::PointerDown, point);
    held_ = point;
}

bool AutoplayPointer::Release(Engine& engine) {
    if (!held_) return false;
    PushPointer(engine, InputEvent::Kind::PointerUp, *held_);
    // Forgetting the point makes the next Release return false, so one press is lifted once.
    held_.reset();
    return true;
}

namespace {

size_t CountObjects(const GameObject& o) {
    size_t n = 1;
    for (size_t i = 0; i < o.transform.childCount(); ++i) n += CountObjects(o.transform.GetChild(i).gameObject());
    return n;
}

size_t CountObjects(const Scene& scene) {
    size_t n = 0;
    for (const auto& root : scene.roots()) n += CountObjects(*root);
    return n;
}

// Resident pages times the page size, from Linux's /proc; 0 elsewhere.
long ResidentKilobytes() {
#if defined(__linux__)
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    // With pages of 4096 bytes the factor is 4, so 15000 resident pages give 60000.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
#else
    return 0;
#endif
}

}  // namespace

void LogAutoplaySample(Engine& engine, int spins) {
    const size_t objects = CountObjects(engine.scene()) + CountObjects(engine.persistentScene());
    engine.log.Info("AUTOPLAY: sample spins " + std::to_string(spins) + " rss-kb " + std::to_string(ResidentKilobytes()) +
                    " objects " + std::to_string(objects) + " behaviours " + std::to_string(engine.BehaviourCount()) +
                    " sequences " + std::to_string(engine.SequenceCount()));
}

void FinishAutoplay(Engine& engine, const AutoplayOptions& options, AutoplaySummary& summary, double finalBalance,
                    std::string stoppedEarly) {
    summary.finalBalance = finalBalance;
    // Start 1000, bet 400, win 350 and final 1050 give 1050 - 1000 + 400 - 350 = 100 granted.
    if (!summary.grantsCounted)
        summary.granted = summary.finalBalance - summary.startBalance + summary.totalBet - summary.totalWin;
    // The comparison is exact. With the grants derived just above it holds by construction,
    // rounding aside; it can uncover a missed payment only when the driver counted them.
    summary.balanced =
        summary.startBalance - summary.totalBet + summary.totalWin + summary.granted == summary.finalBalance;
    if (!summary.balanced) engine.log.Error("AUTOPLAY: " + SummaryLine(summary));
    summary.stoppedEarly = std::move(stoppedEarly);
    if (!summary.stoppedEarly.empty()) engine.log.Warning("AUTOPLAY: stopped early: " + summary.stoppedEarly);
    if (options.onFinished)
        options.onFinished(summary);
    else {
        std::printf("%s\n", SummaryLine(summary).c_str());
        // Flushed so the line is out before the engine is asked to quit.
        std::fflush(stdout);
    }
    if (options.quitWhenDone) engine.Quit();
}

}  // namespace sundral
