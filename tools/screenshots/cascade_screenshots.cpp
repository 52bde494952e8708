// Renders the scene "CascadeSlots" headless to PNG: the idle board, the doors open with symbols
// falling out, the new board falling in, a blinking win with its animated symbols, the
// explosions of a cascade, the free-spin display, the pay table, and autoplay (its panel, a run
// under way, a stopped run's reason). cascade_screenshots OUT_DIR [SEED] → cascade*.png.
#include <cstdio>

#include "profile/user_data.h"
#include "slot/cascade/cascade_autoplay_panel.h"
#include "slot/cascade/cascade_scene.h"
#include "slot/cascade/drop_slots.h"
#include "tools/screenshots/screenshot_world.h"

using namespace sundral;

namespace {

DropSlots* Machine(Engine& engine) {
    GameObject* camera = engine.Find("CascadeCamera");
    return camera ? camera->GetComponent<DropSlots>() : nullptr;
}

// Symbols: 0 ruby … 5 crown, 6 diamond, 7 wild, 8 comet (the scatter); face 3·c + k, k 0 top.
void Script(DropSlots& m, const Board& face) {
    for (int c = 0; c < kReelCount; ++c)
        for (int s = 0; s < kRowCount; ++s) m.nextSymbols.push_back(face[size_t(kRowCount * c + 2 - s)]);
}

// Steps until `done` holds (at most `limit` frames), then one drawn frame.
template <class Done>
void Until(Engine& engine, Done done, int limit = 60 * 20) {
    for (int i = 0; i < limit && !done(); ++i) engine.Step(shots::kStep, false);
    shots::Frames(engine, 1);
}

}  // namespace

int main(int argc, char** argv) {
    const auto out = shots::OutDir(argc, argv, "cascade_screenshots OUT_DIR [SEED]");
    if (!out) return 2;
    shots::ScreenshotWorld world("sundral-cascade-shots", shots::SeedArg(argc, argv, 11), kCascadeScene,
                                 BuildCascadeSlots);
    if (!world.ok()) return 1;
    Engine& engine = world.engine();
    DropSlots* m = Machine(engine);
    if (!m || !m->userData) return 1;
    m->userData->coins = m->userData->fluxCoins = 5000;
    int failures = 0;
    auto save = [&](const char* name) { failures += !world.Save(*out / name); };

    // The idle board.
    shots::Frames(engine, 150);
    save("cascade.png");

    // The doors open, a new board falling in: ruby and wilds on the middle row cascade.
    Script(*m, {1, 0, 2, 2, 7, 4, 1, 0, 5, 3, 0, 3, 4, 4, 8});
    for (int symbol : {2, 2, 3, 1}) m->nextSymbols.push_back(symbol);
    m->SpinButton();
    shots::Frames(engine, 24);
    save("cascade-doors.png");
    Until(engine, [&] { return m->spinning; });
    shots::Frames(engine, 10);
    save("cascade-dropping.png");

    // The win blinking, its symbols animated.
    Until(engine, [&] { return !m->spinning && m->displayWinningEffects; });
    shots::Frames(engine, 12);
    save("cascade-win.png");
    // The explosions a second after the evaluation.
    shots::Frames(engine, 50);
    save("cascade-explosions.png");

    // Three comets: the free-spin display.
    Until(engine, [&] { return !m->dropping && !m->spinning && !m->generatingSymbols; }, 60 * 30);
    Script(*m, {8, 0, 0, 1, 1, 1, 8, 2, 2, 3, 3, 3, 8, 4, 4});
    m->SpinButton();
    Until(engine, [&] { return m->FreeSpinsLeft() > 0; }, 60 * 30);
    shots::Frames(engine, 30);
    save("cascade-freespins.png");

    // The pay table.
    Until(engine, [&] { return m->FreeSpinsLeft() == 0 && !m->dropping && !m->spinning; }, 60 * 60);
    shots::Frames(engine, 120);
    m->PayTable();
    shots::Frames(engine, 2);
    save("cascade-paytable.png");
    m->PaytableClose();
    shots::Frames(engine, 30);

    // Autoplay: the panel opened by AUTO, a run of 25 spins under way, and a run that stops
    // before its first spin (the longest reason on the status line). Pressed through the pointer.
    auto* autoplay = engine.FindObjectOfType<CascadeAutoplayPanel>();
    if (!autoplay) return 1;
    auto click = [&](const char* button) { failures += !shots::ClickUi(engine, button); };
    for (const char* button : {"AutoButton", "Spins 25", "WinLimitUp", "WinLimitUp", "WinLimitUp"}) click(button);
    shots::Frames(engine, 3);
    save("cascade-autoplay-panel.png");
    click("StartRun");
    Until(engine, [&] { return autoplay->run().SpinsTaken() == 4 && m->spinning; }, 60 * 120);
    shots::Frames(engine, 20);
    save("cascade-autoplay-running.png");
    click("AutoButton");
    Until(engine, [&] { return !m->dropping && m->FreeSpinsLeft() == 0; }, 60 * 60);
    m->userData->coins = m->userData->fluxCoins = 5000;
    click("AutoButton");
    for (int i = 0; i < 5; ++i) click("BalanceLimitUp");
    click("StartRun");
    Until(engine, [&] { return !autoplay->run().IsRunning(); }, 60 * 5);
    shots::Frames(engine, 30);
    save("cascade-autoplay-stopped.png");
    std::printf("cascade screenshots in %s (%d failed)\n", out->string().c_str(), failures);
    return failures == 0 ? 0 : 1;
}
