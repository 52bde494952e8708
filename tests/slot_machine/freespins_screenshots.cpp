// Renders the free-spin and pick-bonus looks headless: freespins_screenshots OUT_DIR [SEED] →
// plumtide-freespins.png (banner and free-spin background), plumtide-pick.png (opened chests with
// their values), plumtide-reveal.png (every value shown at the end).
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/camera.h"
#include "core/engine.h"
#include "platform/sdl/sdl_surface_backend.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "profile/user_data.h"
#include "scenes/plumtide_scene.h"
#include "slot/olvar_slots.h"

namespace {

using namespace sundral;

// Plays one session with forced outcomes and takes three pictures along the way. Each forced spin
// starts with Spin, is overwritten by Rig before a frame has run, and is then stepped by
// RunUntilStopped until the reels rest. The order matters, because the pick game's spin may start
// once the free-spin series is over, and the last picture builds on the chests opened for the one
// before. Chests are pressed through the machine's own click method, not the input queue.
constexpr float kStep = 1.0f / 60.0f;

// The spin under way settles to these free spins, bonus symbols and coins.
void Rig(OlvarSlots& m, int freeSpins, int bonusSymbols, float win) {
    // These replace the results the spin already holds, so Rig belongs after Spin and before the
    // first Step.
    m.tempScatter = freeSpins;
    m.tempBonusState = bonusSymbols;
    m.ifFiveOfKind = false;
    // Clears wins on all lines first, so that the total comes from the one line set below.
    for (LineInfo& line : m.linesInfo.lineInfo) {
        line.winningValue = 0;
        line.winner = false;
    }
    // The whole win goes on the first line; its winner flag stays false. An empty table is left
    // alone.
    if (!m.linesInfo.lineInfo.empty()) m.linesInfo.lineInfo[0].winningValue = win;
}

void Run(Engine& engine, double seconds) {
    // Undrawn frames cover the time, then one extra drawn frame follows, so even zero seconds
    // leaves a picture to save.
    for (double t = 0; t < seconds; t += kStep) engine.Step(kStep, false);
    engine.Step(kStep, true);
}

bool RunUntilStopped(Engine& engine, OlvarSlots& m) {
    // Gives up after 1800 frames, 30 seconds of game time, so a spin that does not end cannot hang
    // the program; the result is then false.
    for (int i = 0; i < 60 * 30 && m.spinning; ++i) engine.Step(kStep, false);
    return !m.spinning;
}

// Projects with the bonus camera, because the click is meant for the pick game's view and not the
// main one. With no such chest or no bonus camera nothing is clicked.
void PressChest(Engine& engine, OlvarSlots& m, const std::string& name) {
    GameObject* chest = engine.Find(name);
    if (!chest || !m.bonusInfo.bonusCamera) return;
    const Vec3 point = m.bonusInfo.bonusCamera->WorldToScreenPoint(chest->transform.position());
    m.ClickBonus({point.x, point.y});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: freespins_screenshots OUT_DIR [SEED]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    const auto dataDir = std::filesystem::temp_directory_path() / "sundral-freespins-screenshots";
    std::filesystem::remove_all(dataDir, ec);
    std::filesystem::create_directories(dataDir, ec);

    EngineConfig config;
    config.dataDir = dataDir;
    config.seed = argc > 2 ? std::stoull(argv[2]) : 7;
    config.assetRoots = {std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets",
                         std::filesystem::path(SUNDRAL_BUILD_DIR) / "assets"};
    Engine engine(config);
    engine.services.prefs = SqlitePrefs::Open(dataDir / "prefs.sqlite", engine.log);
    auto backend = SdlSurfaceBackend::Create(engine, 480, 800);
    if (!backend) return 1;
    engine.SetBackend(backend);
    engine.scenes.Register(std::string(kPlumtideScene), BuildPlumtide);
    if (!engine.LoadSceneNow(kPlumtideScene)) return 1;
    Run(engine, 0.5);
    auto* slots = engine.FindObjectOfType<OlvarSlots>();
    // The profile is checked here because the code below uses it without further tests.
    if (!slots || !slots->userData) return 1;
    OlvarSlots& m = *slots;
    UserData& profile = *m.userData;

    // Three scatters: the banner over the free-spin background.
    m.Spin(float(m.lineCount) * m.BetPerLine());
    Rig(m, 3, 0, 0);
    bool ok = RunUntilStopped(engine, m);
    Run(engine, 0.6);
    ok = backend->SavePng(out / "plumtide-freespins.png", engine.log) && ok;

    // Play the series out, then a spin with four bonus symbols opens the pick game.
    for (int i = 0; i < 60 * 30 && (profile.scattersLeft > 0 || m.spinning); ++i) engine.Step(kStep, false);
    Run(engine, 3);
    profile.bonusGame = 5;
    m.Spin(float(m.lineCount) * m.BetPerLine());
    // No scatters, four bonus symbols and no coins, so the pick game is the one feature this spin
    // leads to.
    Rig(m, 0, 4, 0);
    ok = RunUntilStopped(engine, m) && ok;
    Run(engine, 4.5);
    PressChest(engine, m, "Chest 2");
    PressChest(engine, m, "Chest 7");
    Run(engine, 1.5);
    ok = backend->SavePng(out / "plumtide-pick.png", engine.log) && ok;

    // With the two chests above this makes four picks, after which the values are given 2.2
    // seconds to appear.
    PressChest(engine, m, "Chest 9");
    PressChest(engine, m, "Chest 4");
    Run(engine, 2.2);
    ok = backend->SavePng(out / "plumtide-reveal.png", engine.log) && ok;

    engine.SetBackend(nullptr);
    engine.Shutdown();
    std::filesystem::remove_all(dataDir, ec);
    return ok ? 0 : 1;
}
