// Physics figures: the cascade machine's fifteen symbols on five doors for 500 steps, two dice from
// the throw until rest, and a thousand ray casts against fifty colliders.
#include <benchmark/benchmark.h>

#include <optional>

#include "core/engine.h"
#include "core/physics2d.h"
#include "core/physics3d.h"

namespace sundral {
namespace {

// Measures the 2D and 3D physics worlds by calling FixedStep or Raycast on them directly, so the
// rest of the engine's frame is not in the figures. Each benchmark registers a scene, loads it and
// only then fetches the world from the loaded scene. The two simulations change their scene as
// they run and so rebuild it for each iteration, while the ray casts leave theirs as it is and
// share one.
EngineConfig QuietConfig() {
    EngineConfig config;
    config.logToStderr = false;
    config.seed = 7;
    return config;
}

void BuildCascade(Scene& s) {
    constexpr float kSymbol = 1.2f;
    for (int c = 0; c < 5; ++c) {
        GameObject& door = s.CreateObject("Door");
        // Columns are 1.26 apart for symbols 1.2 wide, leaving gaps of 0.06: c = 0 gives x =
        // -2.52, c = 4 gives 2.52.
        door.transform.localPosition = {(c - 2) * 1.05f * kSymbol, -3, 0};
        door.AddComponent<BoxCollider2D>().size = {kSymbol, 0.3f};
        for (int k = 0; k < 3; ++k) {
            GameObject& o = s.CreateObject("Symbol");
            // The three symbols of a column start at y = 6, 7.5 and 9, so they begin 0.3 apart and
            // stack up as they land.
            o.transform.localPosition = {(c - 2) * 1.05f * kSymbol, 6 + k * 1.25f * kSymbol, 0};
            auto& rb = o.AddComponent<Rigidbody2D>();
            rb.gravityScale = 15;
            rb.freezeRotation = true;
            o.AddComponent<BoxCollider2D>().size = {kSymbol, kSymbol};
        }
    }
}

// Each run builds a fresh engine with the timer paused (the last one is torn down paused too).
void FifteenSymbolsOnFiveDoors(benchmark::State& state) {
    std::optional<Engine> engine;
    for (auto _ : state) {
        state.PauseTiming();
        engine.reset();
        engine.emplace(QuietConfig());
        engine->scenes.Register("cascade", BuildCascade);
        engine->LoadSceneNow("cascade");
        Physics2DWorld& world = engine->scene().System<Physics2DWorld>();
        state.ResumeTiming();
        // 500 steps of 0.02 s are 10 s of simulated time.
        for (int i = 0; i < 500; ++i) world.FixedStep(0.02f);
    }
    // The rate is steps per second and the inversion makes it seconds per step: 500 steps in 0.01
    // s give 50,000 a second, then 0.00002 s, which is 20 us.
    state.counters["us_per_step"] = benchmark::Counter(500.0 * double(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FifteenSymbolsOnFiveDoors)->Unit(benchmark::kMillisecond);

void TwoDiceUntilRest(benchmark::State& state) {
    int steps = 0;
    std::optional<Engine> engine;
    for (auto _ : state) {
        state.PauseTiming();
        engine.reset();
        engine.emplace(QuietConfig());
        Physics::Of(*engine).gravity = {0, -60, 0};
        engine->scenes.Register("dice", [](Scene& s) {
            GameObject& floor = s.CreateObject("Floor");
            floor.transform.localPosition = {0, -2, 0};
            floor.AddComponent<BoxCollider>().size = {60, 4, 60};
            for (int i = 0; i < 2; ++i) {
                GameObject& die = s.CreateObject("Die");
                die.transform.localPosition = {float(i) * 4 - 2, 12, 10};
                die.transform.localScale = {3, 3, 3};
                die.transform.localRotation = Quat::Euler(30.0f * float(i + 1), 70, 10);
                die.AddComponent<Rigidbody>();
                die.AddComponent<BoxCollider>();
            }
        });
        engine->LoadSceneNow("dice");
        Physics3DWorld& world = engine->scene().System<Physics3DWorld>();
        auto dice = engine->scene().FindObjectsOfType<Rigidbody>();
        for (Rigidbody* rb : dice) {
            // The direction is normalized first, so the impulse has length 120 whatever its
            // components. Both impulses are given with the timer paused.
            rb->AddForce(Vec3{0.2f, -1, -0.6f}.Normalized() * 120, ForceMode::Impulse);
            rb->AddTorque({-90, -40, -120}, ForceMode::Impulse);
        }
        state.ResumeTiming();
        int still = 0;
        // Rest means ten still steps in a row, 0.2 s of simulated time, so a die that is slow for
        // a moment at a turning point does not end the run. The cap of 2000 steps ends a run that
        // never settles.
        for (steps = 0; steps < 2000 && still < 10; ++steps) {
            world.FixedStep(0.02f);
            bool allStill = true;
            // Squared lengths are compared, so the limit of 0.1 is a speed of about 0.32.
            for (Rigidbody* rb : dice)
                allStill = allStill && rb->velocity().SqrLength() < 0.1f && rb->angularVelocity().SqrLength() < 0.1f;
            still = allStill ? still + 1 : 0;
        }
    }
    // The count comes from the last iteration and includes the ten still steps.
    state.counters["steps_to_rest"] = steps;
}
BENCHMARK(TwoDiceUntilRest)->Unit(benchmark::kMillisecond);

void ThousandRaysAgainstFiftyColliders(benchmark::State& state) {
    Engine engine(QuietConfig());
    engine.scenes.Register("rays", [](Scene& s) {
        for (int i = 0; i < 50; ++i) {
            GameObject& o = s.CreateObject("Target");
            // A grid of ten columns and five rows at three depths: i = 23 gives x = -3, y = 0, z =
            // 7.
            o.transform.localPosition = {float(i % 10) * 2 - 9, float(i / 10) * 2 - 4, 5 + float(i % 3)};
            o.AddComponent<BoxCollider>().size = {1.5f, 1.5f, 1};
        }
    });
    engine.LoadSceneNow("rays");
    Physics3DWorld& world = engine.scene().System<Physics3DWorld>();
    world.FixedStep(0.02f);
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // A fan of 40 by 25 directions: x runs from -1 to 0.95 and y from -1 to 0.92 before
            // normalizing, so i = 999 gives (0.95, 0.92, 4).
            Vec3 dir = Vec3{float(i % 40) * 0.05f - 1.0f, float(i / 40) * 0.08f - 1.0f, 4}.Normalized();
            hits += world.Raycast({{0, 0, -5}, dir}, 100).has_value();
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["us_per_ray"] = benchmark::Counter(1000.0 * double(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // hits adds up over all iterations, hence the division by the total number of rays.
    state.counters["hit_fraction"] = double(hits) / (1000.0 * double(state.iterations()));
}
BENCHMARK(ThousandRaysAgainstFiftyColliders)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sundral
