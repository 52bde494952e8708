// The scene flow's costs: from the start-up scene to the first frame of "Plumtide" (the loading
// bar's 2 s of game time stepped as fast as frames go, so the figure is the time the flow itself
// takes), with no drawing and with the software renderer drawing every frame; one round trip
// from the machine through a stand-in and back (the double-up's, and the wheel's with its 4 s
// announcement stepped fast); and the process's resident memory after 1 and after 100 trips.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/scene_registry.h"
#include "core/engine.h"
#include "core/prefs.h"
#include "flow/bonus_placeholders.h"
#include "platform/sdl/sdl_surface_backend.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "profile/pref_keys.h"
#include "profile/user_data.h"
#include "slot/main/olvar_slots.h"

namespace {

using namespace sundral;

constexpr float kFrame = 1.0f / 60.0f;

EngineConfig BenchConfig() {
    EngineConfig config;
    config.logToStderr = false;
    config.seed = 42;
    config.assetRoots = {std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets",
                         std::filesystem::path(SUNDRAL_BUILD_DIR) / "assets"};
    return config;
}

OlvarSlots* StartedMachine(Engine& engine) {
    auto* slots = engine.FindObjectOfType<OlvarSlots>();
    return slots && slots->HasStarted() ? slots : nullptr;
}

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A launch after consent: the start-up scene, the title with its bar, the machine's first frame.
void StartToMachine(benchmark::State& state, bool draw) {
    int frames = 0;
    for (auto _ : state) {
        Engine engine(BenchConfig());
        engine.services.prefs = SqlitePrefs::OpenInMemory(engine.log);
        engine.services.prefs->SetInt(prefkeys::kResultGdpr, 1);
        std::shared_ptr<SdlSurfaceBackend> backend;
        if (draw) {
            backend = SdlSurfaceBackend::Create(engine, 480, 800);
            engine.SetBackend(backend);
        }
        RegisterScenes(engine.scenes);
        engine.LoadSceneNow(kDefaultScene);
        for (frames = 0; !StartedMachine(engine) && frames < 1000; ++frames) engine.Step(kFrame, draw);
        state.PauseTiming();
        engine.SetBackend(nullptr);
        engine.Shutdown();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}

void BM_StartToMachine(benchmark::State& state) { StartToMachine(state, false); }
void BM_StartToMachineDrawn(benchmark::State& state) { StartToMachine(state, true); }

// The machine's scene with the stand-ins, ready for trips.
struct TripWorld {
    TripWorld() : engine(BenchConfig()) {
        engine.services.prefs = SqlitePrefs::OpenInMemory(engine.log);
        RegisterScenes(engine.scenes);
        // the stand-ins, also where a game's own scene is registered: a trip is the flow's cost
        for (PlaceholderGame game : {PlaceholderGame::Wheel, PlaceholderGame::DoubleUp})
            engine.scenes.Register(std::string(PlaceholderSceneName(game)),
                                   [game](Scene& scene) { BuildBonusPlaceholder(scene, game); });
        engine.LoadSceneNow(DefData::mainScene);
        engine.Step(kFrame, false);
        UserData& p = *StartedMachine(engine)->userData;
        p.coins = p.fluxCoins = 1e6f;
        p.doubleWinEnabled = false;
    }
    // Out to the stand-in, its "Leave", and back to the machine's first frame.
    void Trip(PlaceholderGame game) {
        OlvarSlots& m = *StartedMachine(engine);
        if (game == PlaceholderGame::DoubleUp) {
            m.totalPayout = 40;
            m.userData->winDoubleBet = true;
            m.Double();
        } else {
            m.userData->bonusGame = 1;
            m.tempBonusState = 3;
            m.CallBonus();
        }
        for (int i = 0; i < 600 && !engine.FindObjectOfType<BonusPlaceholder>(); ++i) engine.Step(kFrame, false);
        if (auto* standIn = engine.FindObjectOfType<BonusPlaceholder>()) standIn->Leave();
        for (int i = 0; i < 10 && !StartedMachine(engine); ++i) engine.Step(kFrame, false);
    }
    Engine engine;
};

void RoundTrip(benchmark::State& state, PlaceholderGame game) {
    TripWorld world;
    for (auto _ : state) world.Trip(game);
}

void BM_RoundTripDoubleUp(benchmark::State& state) { RoundTrip(state, PlaceholderGame::DoubleUp); }
void BM_RoundTripWheel(benchmark::State& state) { RoundTrip(state, PlaceholderGame::Wheel); }

void BM_ResidentMemoryOverTrips(benchmark::State& state) {
    for (auto _ : state) {
        TripWorld world;
        world.Trip(PlaceholderGame::Wheel);
        world.Trip(PlaceholderGame::DoubleUp);
        state.counters["MiB_after_1"] = ResidentMiB();
        for (int i = 1; i < 100; ++i) {
            world.Trip(PlaceholderGame::Wheel);
            world.Trip(PlaceholderGame::DoubleUp);
        }
        state.counters["MiB_after_100"] = ResidentMiB();
    }
}

}  // namespace

BENCHMARK(BM_StartToMachine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToMachineDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundTripDoubleUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundTripWheel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResidentMemoryOverTrips)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
