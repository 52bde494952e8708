// The set-up shared by the headless screenshot programs: command line, data folder, engine,
// preference store, software backend and the scene "Plumtide".
#include "tools/screenshots/screenshot_world.h"

#include <cstdio>
#include <string>
#include <system_error>
#include <utility>

#include "core/ui.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "slot/main/plumtide_scene.h"
#include "slot/shared/autoplay_summary.h"

namespace sundral::shots {

namespace {

// Runs while `engine_` is being initialised, so it can use only what was built before it, the data
// folder. Assets are looked for in two roots, the source tree and the build tree.
EngineConfig MakeConfig(const std::filesystem::path& dataDir, std::uint64_t seed) {
    EngineConfig config;
    config.dataDir = dataDir;
    config.seed = seed;
    config.assetRoots = {std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets",
                         std::filesystem::path(SUNDRAL_BUILD_DIR) / "assets"};
    return config;
}

}  // namespace

// nullopt means only that the argument is missing; a folder that cannot be created is not reported
// here. `usage` is printed with its length because a string_view need not end in a null character.
std::optional<std::filesystem::path> OutDir(int argc, char** argv, std::string_view usage) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %.*s\n", int(usage.size()), usage.data());
        return std::nullopt;
    }
    std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    return out;
}

std::uint64_t SeedArg(int argc, char** argv, std::uint64_t fallback) {
    return argc > 2 ? std::stoull(argv[2]) : fallback;
}

void Frames(Engine& engine, int n) {
    // For n = 3 the draw flags are false, false, true; n = 0 runs nothing and leaves the last
    // picture as it was.
    for (int i = 0; i < n; ++i) engine.Step(kStep, i == n - 1);
}

// Takes the first button that has the name and is active along with all its parents, so a hidden
// one of the same name is passed over.
bool ClickUi(Engine& engine, std::string_view name) {
    for (UIButton* b : engine.FindObjectsOfType<UIButton>())
        if (b->gameObject().name == name && b->gameObject().IsActiveInHierarchy()) {
            const Rect r = b->ScreenRect();
            // The button's centre, flipped from top-down to bottom-up: a 40-high button at y = 700
            // on the 800-high screen has its centre at 720, which is pressed at 80.
            const Vec2 at{r.x + r.width / 2, float(engine.screen.height) - (r.y + r.height / 2)};
            AutoplayPointer finger;
            finger.Press(engine, at);
            Frames(engine, 1);
            finger.Release(engine);
            Frames(engine, 1);
            return true;
        }
    return false;
}

ScreenshotWorld::DataFolder::DataFolder(std::filesystem::path dir) : path(std::move(dir)) {
    // Uses the member `path`, since `dir` has been moved from. Clearing first also removes what a
    // run that ended early left behind.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    std::filesystem::create_directories(path, ec);
}

ScreenshotWorld::DataFolder::~DataFolder() {
    // With an error code the removal reports failure without throwing, as a destructor must not
    // let an exception out.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

ScreenshotWorld::ScreenshotWorld(std::string_view dataFolder, std::uint64_t seed)
    : ScreenshotWorld(dataFolder, seed, kPlumtideScene, BuildPlumtide) {}

ScreenshotWorld::ScreenshotWorld(std::string_view dataFolder, std::uint64_t seed, std::string_view scene,
                                 SceneRegistry::Builder builder)
    : data_(std::filesystem::temp_directory_path() / dataFolder), engine_(MakeConfig(data_.path, seed)) {
    // The store has to be in place before the scene loads, because the scene's objects may read
    // their saved values while starting.
    engine_.services.prefs = SqlitePrefs::Open(data_.path / "prefs.sqlite", engine_.log);
    backend_ = SdlSurfaceBackend::Create(engine_, 480, 800);
    // Leaves `loaded_` false, so ok() tells the caller to stop.
    if (!backend_) return;
    engine_.SetBackend(backend_);
    engine_.scenes.Register(std::string(scene), std::move(builder));
    loaded_ = engine_.LoadSceneNow(scene);
}

// Detaches the backend and shuts the engine down while every member still exists. The members then
// go in reverse order, backend, engine, folder, so the data folder is deleted last. Reordering
// them in the class would break this.
ScreenshotWorld::~ScreenshotWorld() {
    engine_.SetBackend(nullptr);
    engine_.Shutdown();
}

bool ScreenshotWorld::Save(const std::filesystem::path& file) {
    return backend_ && backend_->SavePng(file, engine_.log);
}

}  // namespace sundral::shots
