// Renders the features of our own on "Plumtide" headless: extras_screenshots OUT_DIR →
// plumtide-autoplay-panel.png (the panel opened by AUTO), plumtide-autoplay-running.png (a run
// of 25 spins under way), plumtide-statistics.png (the run's statistics, opened from the settings
// panel) and plumtide-statistics-reset.png (the reset's question). Buttons are pressed through
// the pointer, as a player presses them.
#include "slot/main/autoplay_panel.h"
#include "slot/main/olvar_slots.h"
#include "tools/screenshots/screenshot_world.h"

using namespace sundral;
using namespace sundral::shots;

int main(int argc, char** argv) {
    const auto out = OutDir(argc, argv, "extras_screenshots OUT_DIR");
    if (!out) return 2;
    ScreenshotWorld world("sundral-extras-screenshots", 11);
    if (!world.ok()) return 1;
    Engine& engine = world.engine();
    auto* autoplay = engine.FindObjectOfType<AutoplayPanel>();
    if (!autoplay) return 1;
    Frames(engine, 30);

    bool ok = ClickUi(engine, "AutoButton") && ClickUi(engine, "Spins 25") && ClickUi(engine, "WinLimitUp") &&
              ClickUi(engine, "WinLimitUp") && ClickUi(engine, "WinLimitUp");
    Frames(engine, 3);
    ok = ok && world.Save(*out / "plumtide-autoplay-panel.png");

    ok = ok && ClickUi(engine, "StartRun");
    // into the fourth spin, its reels travelling
    for (int i = 0; i < 60 * 60 && autoplay->run().SpinsTaken() < 4; ++i) Frames(engine, 1);
    Frames(engine, 20);
    ok = ok && world.Save(*out / "plumtide-autoplay-running.png");

    // the rest of the run, then its statistics, opened from the settings panel
    for (int i = 0; i < 60 * 600 && autoplay->run().IsRunning(); ++i) Frames(engine, 1);
    Frames(engine, 120);
    if (auto* slots = engine.FindObjectOfType<OlvarSlots>()) slots->Settings();
    Frames(engine, 2);
    ok = ok && ClickUi(engine, "OpenStatistics");
    Frames(engine, 3);
    ok = ok && world.Save(*out / "plumtide-statistics.png");
    ok = ok && ClickUi(engine, "AskReset");
    Frames(engine, 3);
    ok = ok && world.Save(*out / "plumtide-statistics-reset.png");
    return ok ? 0 : 1;
}
