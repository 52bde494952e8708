// Renders the boosts' looks of the scene "Plumtide" headless with the software renderer:
// boosts_screenshots OUT_DIR → plumtide-boosts.png (the boost panel), plumtide-boost-running.png
// (three boosts running with their countdowns), plumtide-levelup.png (the level-up banner) and
// plumtide-bigwin.png (the big-win banner with the coin shower).
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "core/engine.h"
#include "platform/sdl/sdl_surface_backend.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "profile/user_data.h"
#include "scenes/plumtide_scene.h"
#include "slot/olvar_slots.h"

namespace {

using namespace sundral;

// Takes four pictures, each from its own engine run. Shoot wipes the data folder, builds the
// engine and loads the scene, lets the caller's function change the machine, steps for the given
// time and saves the last frame. Because nothing survives between runs, coins, levels and boosts
// set for one picture cannot show up in the next. The main function supplies the four set-ups and
// turns their combined result into the exit code.
constexpr float kStep = 1.0f / 60.0f;

// A fresh scene in a fresh data folder; `act` sets the moment up, then `seconds` run before the shot.
bool Shoot(const std::filesystem::path& file, const std::function<void(Engine&, OlvarSlots&)>& act, float seconds) {
    // The error-code overloads report through ec instead of throwing, so a folder that does not
    // exist yet is no problem.
    std::error_code ec;
    const auto dataDir = std::filesystem::temp_directory_path() / "sundral-boosts-screenshot";
    std::filesystem::remove_all(dataDir, ec);
    std::filesystem::create_directories(dataDir, ec);
    // Declared outside the inner block so that the result outlives the engine. The block ends the
    // engine and its preferences before the folder they use is removed.
    bool ok = false;
    {
        EngineConfig config;
        config.dataDir = dataDir;
        config.seed = 11;
        config.assetRoots = {std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets",
                             std::filesystem::path(SUNDRAL_BUILD_DIR) / "assets"};
        Engine engine(config);
        engine.services.prefs = SqlitePrefs::Open(dataDir / "prefs.sqlite", engine.log);
        auto backend = SdlSurfaceBackend::Create(engine, 480, 800);
        if (!backend) return false;
        engine.SetBackend(backend);
        engine.scenes.Register(std::string(kPlumtideScene), BuildPlumtide);
        if (engine.LoadSceneNow(kPlumtideScene)) {
            // Ten frames let the scene start up before the machine is looked up and changed.
            for (int i = 0; i < 10; ++i) engine.Step(kStep, false);
            if (auto* slots = engine.FindObjectOfType<OlvarSlots>()) {
                act(engine, *slots);
                // The added frame means at least one runs even for zero seconds, so there is a
                // last frame to draw.
                const int frames = int(seconds / kStep) + 1;
                // Passes true for the final frame alone, the one that SavePng writes out.
                for (int i = 0; i < frames; ++i) engine.Step(kStep, i == frames - 1);
                ok = backend->SavePng(file, engine.log);
            }
        }
        engine.SetBackend(nullptr);
        engine.Shutdown();
    }
    std::filesystem::remove_all(dataDir, ec);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: boosts_screenshots OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);

    bool ok = Shoot(out / "plumtide-boosts.png", [](Engine&, OlvarSlots& m) { m.boostPanel->SetActive(true); }, 0.2f);
    // Shoot stands to the left of && so that it runs even after an earlier picture failed; with ok
    // first, one failure would skip the rest.
    ok = Shoot(out / "plumtide-boost-running.png",
               [](Engine&, OlvarSlots& m) {
                   m.SetMoreBonus();
                   m.SetMoreScatter();
                   if (m.userData) m.userData->SetDoubleWinPayout();
                   m.userData->moreScatterTimer = 75;
               },
               10) && ok;
    ok = Shoot(out / "plumtide-levelup.png",
               [](Engine&, OlvarSlots& m) {
                   UserData& p = *m.userData;
                   p.level = 6;
                   // Puts the threshold one point above the present experience, whatever that is:
                   // with 40 points it becomes 41. The spin below then starts right at the edge of
                   // a level.
                   p.experienceToLevel = p.experience + 1;
                   // The stake is the number of lines times the bet on each, the full bet for one
                   // spin.
                   m.Spin(float(m.lineCount) * m.BetPerLine());
               },
               6.5f) && ok;
    ok = Shoot(out / "plumtide-bigwin.png",
               [](Engine&, OlvarSlots& m) {
                   m.displayWinningEffects = true;
                   // No spin takes place here, so the same 4800 is handed both to the balance and
                   // to the banner's sequence.
                   m.AddCoins(4800, true);
                   m.UpdateText();
                   m.StartSequence(m.ShowBigWin(4800));
               },
               1.2f) && ok;
    return ok ? 0 : 1;
}
