// Cost of the frame loop: a frame with many behaviours, and resuming many waiting sequences.
#include <benchmark/benchmark.h>

#include "core/engine.h"

namespace {

using namespace sundral;

// Times whole undrawn frames of an engine whose scene holds many identical one-behaviour objects.
// BuildMany registers and loads that scene, then runs one frame before timing starts, so
// first-frame work stays out of the figures. Spinner does a little work per Update, while Waiter
// does its work in a sequence resumed by the engine.
class Spinner final : public Behaviour {
public:
    float angle = 0;
    void Update(float dt) override {
        angle += 90.0f * dt;
        // Writes the transform, so a frame also changes an object: one 1/60 s step adds 1.5 to
        // angle and puts x at 0.0015.
        transform().localPosition.x = angle * 0.001f;
    }
};

class Waiter final : public Behaviour {
public:
    int resumes = 0;
    Sequence Loop() {
        // The sequence never finishes, so the load stays the same however many frames are timed.
        while (true) {
            co_await NextFrame();
            ++resumes;
        }
    }
    void Start() override { StartSequence(Loop()); }
};

template <class T>
void BuildMany(Engine& engine, int count) {
    engine.scenes.Register("bench", [count](Scene& s) {
        for (int i = 0; i < count; ++i) s.CreateObject("o" + std::to_string(i)).AddComponent<T>();
    });
    engine.LoadSceneNow("bench");
    engine.Step(1.0f / 60.0f, false);
}

void BM_FrameWithBehaviours(benchmark::State& state) {
    Engine engine({.logToStderr = false, .seed = 1});
    BuildMany<Spinner>(engine, int(state.range(0)));
    for (auto _ : state) engine.Step(1.0f / 60.0f, false);
    state.counters["objects"] = double(state.range(0));
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FrameResumingSequences(benchmark::State& state) {
    Engine engine({.logToStderr = false, .seed = 1});
    BuildMany<Waiter>(engine, int(state.range(0)));
    for (auto _ : state) engine.Step(1.0f / 60.0f, false);
    // Counted after the timed loop, so it shows the sequences still waiting.
    state.counters["sequences"] = double(engine.SequenceCount());
}
BENCHMARK(BM_FrameResumingSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The sequence phase alone: the frame with sequences minus the same frame without them.
void BM_FrameSameObjectsNoSequences(benchmark::State& state) {
    struct Idle final : Behaviour {};
    Engine engine({.logToStderr = false, .seed = 1});
    BuildMany<Idle>(engine, int(state.range(0)));
    for (auto _ : state) engine.Step(1.0f / 60.0f, false);
}
BENCHMARK(BM_FrameSameObjectsNoSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
