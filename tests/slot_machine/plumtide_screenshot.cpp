// Renders the scene "Plumtide" headless with the software renderer and saves the idle machine
// and a frame mid-spin: plumtide_screenshot OUT_DIR [SEED] → plumtide-idle.png, plumtide-spin.png.
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/engine.h"
#include "platform/sdl/sdl_surface_backend.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "scenes/plumtide_scene.h"
#include "slot/olvar_slots.h"

// Saves two pictures from one run: the machine at rest, then the same machine shortly after a spin
// has started. The engine is set up in a wiped temporary folder, with a seed from the command line
// or 7. Frames are stepped by hand at 60 per second, with the last one before each picture drawn.
// The exit code is 2 for a missing argument and 1 for any other failure.
int main(int argc, char** argv) {
    using namespace sundral;
    if (argc < 2) {
        std::fprintf(stderr, "usage: plumtide_screenshot OUT_DIR [SEED]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    const auto dataDir = std::filesystem::temp_directory_path() / "sundral-plumtide-screenshot";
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
    // Half a second passes before the idle picture; index 29 is the last frame and the one drawn.
    for (int i = 0; i < 30; ++i) engine.Step(kStep, i == 29);
    bool ok = backend->SavePng(out / "plumtide-idle.png", engine.log);
    // Looked up after the idle picture is saved, so that picture is written even if the scene
    // holds no machine; the return value below still reports the failure.
    auto* slots = engine.FindObjectOfType<OlvarSlots>();
    if (slots) slots->Spin(float(slots->lineCount) * slots->BetPerLine());
    // 24 frames are 0.4 seconds, early enough to catch the reels moving.
    for (int i = 0; i < 24; ++i) engine.Step(kStep, i == 23);
    ok = backend->SavePng(out / "plumtide-spin.png", engine.log) && ok;
    engine.SetBackend(nullptr);
    engine.Shutdown();
    std::filesystem::remove_all(dataDir, ec);
    return ok && slots ? 0 : 1;
}
