// Renders the paylines of the scene "Plumtide" headless: every line drawn at once with its
// numbered boxes, and the first winning line of a run of spins with its squares and animated
// symbols: paylines_screenshots OUT_DIR [SEED] → plumtide-paylines.png, plumtide-winning-line.png.
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/engine.h"
#include "core/scene.h"
#include "platform/sdl/sdl_surface_backend.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "profile/user_data.h"
#include "scenes/plumtide_scene.h"
#include "slot/olvar_slots.h"

int main(int argc, char** argv) {
    using namespace sundral;
    if (argc < 2) {
        std::fprintf(stderr, "usage: paylines_screenshots OUT_DIR [SEED]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    const auto dataDir = std::filesystem::temp_directory_path() / "sundral-paylines-screenshots";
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

    constexpr float kStep = 1.0f / 60.0f;
    for (int i = 0; i < 30; ++i) engine.Step(kStep, false);
    auto* slots = engine.FindObjectOfType<OlvarSlots>();
    if (!slots || !slots->userData) return 1;

    // Every line at once, to compare their colours and boxes.
    for (const LineInfo& line : slots->linesInfo.lineInfo)
        if (GameObject* drawing = engine.scene().FindIncludingInactive(line.lineParent)) drawing->SetActive(true);
    engine.Step(kStep, true);
    bool ok = backend->SavePng(out / "plumtide-paylines.png", engine.log);

    // Spins until one pays a run of three or more; the picture is taken a fifth of a second into
    // its first winning line.
    slots->userData->coins = slots->userData->fluxCoins = 1e6f;
    bool won = false;
    for (int spin = 0; spin < 300 && !won; ++spin) {
        slots->Spin(float(slots->lineCount) * slots->BetPerLine());
        if (!slots->spinning) continue;
        bool longRun = false;
        for (const LineInfo& line : slots->linesInfo.lineInfo)
            longRun = longRun || (line.winningValue > 0 && line.winningIconIDs.size() >= 3);
        for (int i = 0; i < 60 * 30 && slots->spinning; ++i) engine.Step(kStep, false);
        won = longRun;
        // a win that is not shown waits out its display's first line, so the next spin starts clean
        for (int i = 0; i < 10; ++i) engine.Step(kStep, false);
    }
    for (int i = 0; i < 2; ++i) engine.Step(kStep, i == 1);
    ok = won && backend->SavePng(out / "plumtide-winning-line.png", engine.log) && ok;
    if (won) std::printf("winning line %d\n", slots->winningLineCount + 1);
    engine.SetBackend(nullptr);
    engine.Shutdown();
    std::filesystem::remove_all(dataDir, ec);
    return ok ? 0 : 1;
}
