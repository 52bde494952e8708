// Renders the wheel of fortune and the dice headless for docs/: bonus_screenshots OUT_DIR [SEED]
// → wheel.png (idle, light show), wheel-spin.png (in motion), wheel-prize.png (prize panel, the
// winner lit), wheel-themes-N.png (the five themes; docs joins them side by side), dice.png (the
// start prompt), dice-throw.png (the dice in the air), dice-result.png (at rest with the score).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bonus/dice/dice.h"
#include "bonus/dice/dice_scene.h"
#include "bonus/wheel/spin_wheel.h"
#include "bonus/wheel/ui_manager.h"
#include "bonus/wheel/wheel_parts.h"
#include "bonus/wheel/wheel_scene.h"
#include "core/engine.h"
#include "core/sprite.h"
#include "core/ui.h"
#include "platform/sdl/sdl_surface_backend.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "tools/screenshots/screenshot_world.h"

namespace {

using namespace sundral;

// A fresh engine in its own data folder with the software backend and one scene loaded.
class BonusWorld {
public:
    BonusWorld(const std::string& scene, SceneRegistry::Builder builder, std::uint64_t seed)
        : dir_(std::filesystem::temp_directory_path() / ("sundral-bonus-shots-" + scene)) {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        std::filesystem::create_directories(dir_, ec);
        EngineConfig config;
        config.dataDir = dir_;
        config.seed = seed;
        config.assetRoots = {std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets",
                             std::filesystem::path(SUNDRAL_BUILD_DIR) / "assets"};
        engine = std::make_unique<Engine>(config);
        engine->services.prefs = SqlitePrefs::Open(dir_ / "prefs.sqlite", engine->log);
        backend = SdlSurfaceBackend::Create(*engine, 480, 800);
        if (!backend) return;
        engine->SetBackend(backend);
        engine->scenes.Register(scene, std::move(builder));
        engine->scenes.Register("Plumtide", [](Scene&) {});
        ok = engine->LoadSceneNow(scene);
    }
    ~BonusWorld() {
        if (engine) {
            engine->SetBackend(nullptr);
            engine->Shutdown();
        }
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    bool Save(const std::filesystem::path& file) { return backend && backend->SavePng(file, engine->log); }

    std::unique_ptr<Engine> engine;
    std::shared_ptr<SdlSurfaceBackend> backend;
    bool ok = false;

private:
    std::filesystem::path dir_;
};

bool WheelShots(const std::filesystem::path& out, std::uint64_t seed) {
    BonusWorld w(std::string(kWheelScene), BuildWheelScene, seed);
    if (!w.ok) return false;
    Engine& e = *w.engine;
    shots::Frames(e, 40);
    bool ok = w.Save(out / "wheel.png");
    SpinWheel* wheel = SpinWheel::Find(e);
    if (!wheel) return false;
    if (UIManager* manager = UIManager::Find(e)) manager->OnClickFreeSpin();
    shots::Frames(e, 70);
    ok = w.Save(out / "wheel-spin.png") && ok;
    for (int i = 0; i < 60 * 12 && wheel->spinning; ++i) shots::Frames(e, 1);
    // a frame with the winner lit
    for (int i = 0; i < 60; ++i) {
        shots::Frames(e, 1);
        ChunkSlice* winner = wheel->chunkSlices[size_t(wheel->SelectedReward())].Get();
        if (winner && winner->spRend->sprite == wheel->chunkSp[1]) break;
    }
    ok = w.Save(out / "wheel-prize.png") && ok;
    return ok;
}

bool ThemeShots(const std::filesystem::path& out, std::uint64_t seed) {
    bool ok = true;
    for (int theme = 0; theme < 5; ++theme) {
        BonusWorld w(std::string(kWheelScene), BuildWheelScene, seed);
        if (!w.ok) return false;
        shots::Frames(*w.engine, 2);
        // as the drop-down does when a theme is picked
        if (SpinWheel* wheel = SpinWheel::Find(*w.engine); wheel && wheel->dropDown) wheel->dropDown->SetValue(theme);
        // the light show and the chaser repaint chunks and dots with the theme
        shots::Frames(*w.engine, 60 * 3);
        ok = w.Save(out / ("wheel-themes-" + std::to_string(theme + 1) + ".png")) && ok;
    }
    return ok;
}

bool DiceShots(const std::filesystem::path& out, std::uint64_t seed) {
    BonusWorld w(std::string(kDiceScene), BuildDiceScene, seed);
    if (!w.ok) return false;
    Engine& e = *w.engine;
    shots::Frames(e, 20);
    bool ok = w.Save(out / "dice.png");
    InputEvent down{InputEvent::Kind::PointerDown, {240, 400}};
    e.input.Push(down);
    shots::Frames(e, 1);
    e.input.Push({InputEvent::Kind::PointerUp, {240, 400}});
    shots::Frames(e, 26);
    ok = w.Save(out / "dice-throw.png") && ok;
    for (int i = 0; i < 60 * 10 && Dice::Registry(e).rolling; ++i) shots::Frames(e, 1);
    shots::Frames(e, 90);
    ok = w.Save(out / "dice-result.png") && ok;

    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const auto out = shots::OutDir(argc, argv, "bonus_screenshots OUT_DIR [SEED]");
    if (!out) return 2;
    const std::uint64_t seed = shots::SeedArg(argc, argv, 11);
    const bool ok = WheelShots(*out, seed) && ThemeShots(*out, seed) && DiceShots(*out, seed);
    if (!ok) std::fprintf(stderr, "bonus_screenshots: a scene did not load or a picture was not written\n");
    return ok ? 0 : 1;
}
