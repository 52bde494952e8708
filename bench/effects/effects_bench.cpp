// Frame cost, headless and undrawn, of a scene of 1,000 objects each carrying a StrobeLight (its
// flicker sequence resumed every 0.5 s) or a DestroyParticle watching a live emitter that emits
// nothing (the check alone, no particles to move); an empty scene is the baseline.
#include <benchmark/benchmark.h>

#include <string>

#include "core/engine.h"
#include "core/light.h"
#include "core/particles.h"
#include "effects/self_removal.h"
#include "effects/strobe_light.h"

namespace {

using namespace sundral;

constexpr int kObjects = 1000;
constexpr float kFrame = 1.0f / 60.0f;

EngineConfig Quiet() {
    EngineConfig config;
    config.logToStderr = false;
    config.seed = 1;
    return config;
}

template <class Fill>
void Frames(benchmark::State& state, Fill fill) {
    Engine engine(Quiet());
    engine.scenes.Register("Bench", [&](Scene& scene) { fill(scene); });
    engine.LoadSceneNow("Bench");
    engine.Step(kFrame, false);
    for (auto _ : state) engine.Step(kFrame, false);
    state.counters["behaviours"] = double(engine.BehaviourCount());
}

void BM_EmptyScene(benchmark::State& state) {
    Frames(state, [](Scene&) {});
}

void BM_ThousandStrobeLights(benchmark::State& state) {
    Frames(state, [](Scene& scene) {
        for (int i = 0; i < kObjects; ++i) {
            GameObject& o = scene.CreateObject("Lamp " + std::to_string(i));
            o.AddComponent<Light>();
            // staggered periods, so the resumes spread over the frames
            o.AddComponent<StrobeLight>().time = 0.3f + 0.0004f * float(i);
        }
    });
}

void Emitters(benchmark::State& state, bool watched) {
    Frames(state, [watched](Scene& scene) {
        for (int i = 0; i < kObjects; ++i) {
            GameObject& o = scene.CreateObject("Burst " + std::to_string(i));
            auto& emitter = o.AddComponent<ParticleSystem>();
            emitter.settings.loop = true;
            emitter.settings.rateOverTime = 0;
            if (watched) o.AddComponent<DestroyParticle>();
        }
    });
}

// the emitters alone, so the difference to the next is DestroyParticle's own cost
void BM_ThousandEmitters(benchmark::State& state) { Emitters(state, false); }
void BM_ThousandDestroyParticles(benchmark::State& state) { Emitters(state, true); }

}  // namespace

BENCHMARK(BM_EmptyScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThousandStrobeLights)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThousandEmitters)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThousandDestroyParticles)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
