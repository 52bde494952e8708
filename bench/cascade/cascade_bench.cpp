// The cascade machine headless on the null backend: one 2D physics step of the board (five
// doors and fifteen symbols, falling and at rest), the frame while the machine keeps spinning,
// and, over many seeded spins with their free spins, the game seconds from Spin to settled and
// the cascade lengths (as counters: median, 99th percentile, share of cascades by steps).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/physics2d.h"
#include "platform/headless/null_backend.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "profile/user_data.h"
#include "slot/cascade/cascade_scene.h"
#include "slot/cascade/drop_slots.h"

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

DropSlots& LoadCascade(Engine& engine) {
    engine.services.prefs = SqlitePrefs::OpenInMemory(engine.log);
    engine.SetBackend(std::make_shared<NullBackend>());
    engine.scenes.Register(std::string(kCascadeScene), BuildCascadeSlots);
    engine.LoadSceneNow(kCascadeScene);
    engine.Step(kFrame, false);
    DropSlots& m = *engine.FindObjectOfType<DropSlots>();
    m.userData->coins = m.userData->fluxCoins = 1e9f;
    m.userData->experienceToLevel = 1e12f;
    return m;
}

bool Idle(const DropSlots& m) { return !m.dropping && !m.spinning && !m.generatingSymbols; }

void StepUntil(Engine& engine, const DropSlots& m, bool (*done)(const DropSlots&)) {
    for (int i = 0; i < 60 * 60 && !done(m); ++i) engine.Step(kFrame, false);
}

// One fixed step of the board's world: `falling` measures a board dropping in (the bodies
// awake and in contact), else the board at rest.
void PhysicsStep(benchmark::State& state, bool falling) {
    Engine engine(BenchConfig());
    DropSlots& m = LoadCascade(engine);
    StepUntil(engine, m, Idle);
    Physics2DWorld& world = engine.scene().System<Physics2DWorld>();
    for (auto _ : state) {
        if (falling) {
            state.PauseTiming();
            // the board lifted back to where it appears, all bodies awake
            for (auto& column : m.reelInfo)
                for (size_t s = 0; s < column.slotOrder.size(); ++s)
                    if (GameObject* o = column.slotOrder[s].sprite.Get()) {
                        Vec3 p = o->transform.position();
                        p.y += 4;
                        o->transform.SetPosition(p);
                        o->GetComponent<Rigidbody2D>()->SetVelocity({0, -30});
                    }
            world.Sync();
            state.ResumeTiming();
        }
        world.FixedStep(0.02f);
    }
    state.counters["bodies"] = double(world.BodyCount());
}
void BM_CascadePhysicsStep_Falling(benchmark::State& state) { PhysicsStep(state, true); }
void BM_CascadePhysicsStep_AtRest(benchmark::State& state) { PhysicsStep(state, false); }
BENCHMARK(BM_CascadePhysicsStep_Falling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CascadePhysicsStep_AtRest)->Unit(benchmark::kMicrosecond);

void BM_CascadeSpinningFrame_NullBackend(benchmark::State& state) {
    Engine engine(BenchConfig());
    DropSlots& m = LoadCascade(engine);
    for (auto _ : state) {
        if (Idle(m) && m.FreeSpinsLeft() == 0) m.SpinButton();
        engine.Step(kFrame, true);
    }
    state.counters["update_us"] = engine.profile.update;
}
BENCHMARK(BM_CascadeSpinningFrame_NullBackend)->Unit(benchmark::kMicrosecond);

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[size_t(std::min<double>(double(v.size() - 1), q * double(v.size() - 1) + 0.5))];
}

// Spin to settled, in game seconds at 60 frames a second: from the press to the machine at rest
// (its last evaluation over), each paid spin and each free spin on its own.
void BM_CascadeSpinToSettled(benchmark::State& state) {
    const int spins = int(state.range(0));
    std::vector<double> seconds;
    std::vector<int> steps;
    for (auto _ : state) {
        Engine engine(BenchConfig());
        DropSlots& m = LoadCascade(engine);
        StepUntil(engine, m, Idle);
        seconds.clear();
        steps.clear();
        int played = 0;
        while (played < spins) {
            const double start = engine.time.time;
            if (m.FreeSpinsLeft() == 0) m.SpinButton();
            StepUntil(engine, m, [](const DropSlots& d) { return d.dropping; });
            StepUntil(engine, m, Idle);
            seconds.push_back(engine.time.time - start);
            steps.push_back(m.cascadeSteps);
            ++played;
        }
    }
    state.counters["median_s"] = Percentile(seconds, 0.5);
    // a spin without a win takes 2.1 s; a free spin also waits out its 2 or 3 s timer
    state.counters["under_2.2s"] =
        double(std::count_if(seconds.begin(), seconds.end(), [](double s) { return s < 2.2; })) / double(seconds.size());
    state.counters["p99_s"] = Percentile(seconds, 0.99);
    state.counters["max_s"] = Percentile(seconds, 1.0);
    for (int n = 0; n <= 3; ++n)
        state.counters["steps" + std::to_string(n)] =
            double(std::count(steps.begin(), steps.end(), n)) / double(std::max<size_t>(1, steps.size()));
    state.counters["steps4plus"] =
        double(std::count_if(steps.begin(), steps.end(), [](int s) { return s >= 4; })) / double(std::max<size_t>(1, steps.size()));
    state.counters["longest"] = double(steps.empty() ? 0 : *std::max_element(steps.begin(), steps.end()));
}
BENCHMARK(BM_CascadeSpinToSettled)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
