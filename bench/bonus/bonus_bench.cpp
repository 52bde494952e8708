// Frame times of two bonus games drawn by the software renderer at 480 × 800: the memory game's
// reveal with 27 cards (every card dimmed, the closed ones turning 0.3 s apart) and the horse
// race while the six run; and the time to deal 27 memory cards.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bonus/horserace/horse_race.h"
#include "bonus/horserace/horse_race_scene.h"
#include "bonus/memory/memory_game.h"
#include "bonus/memory/memory_scene.h"
#include "core/engine.h"
#include "core/resources.h"
#include "flow/scene_names.h"
#include "platform/sdl/sdl_surface_backend.h"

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

// A memory game ended on its first kind's three cards: the reveal starts a second later.
Shuffle& EndMemoryGame(Engine& engine) {
    engine.LoadSceneNow(scenes::kMemory);
    engine.Step(kFrame, false);
    Shuffle& shuffle = *engine.Find(kMemoryCameraName)->GetComponent<Shuffle>();
    for (const auto& card : shuffle.allMemoryCard)
        if (card->cardnumber == 0) card->Show();
    return shuffle;
}

void BM_MemoryRevealFrame_SoftwareRenderer(benchmark::State& state) {
    Engine engine(BenchConfig());
    auto backend = SdlSurfaceBackend::Create(engine, 480, 800);
    if (!backend) return state.SkipWithError("no SDL software renderer");
    engine.SetBackend(backend);
    engine.scenes.Register(std::string(scenes::kMemory), BuildMemoryGame);
    Shuffle* shuffle = &EndMemoryGame(engine);
    // the reveal: 1 s, then 24 closed cards 0.3 s apart and the last turn
    const int revealFrames = int((1.0f + 24 * 0.3f + 0.5f) / kFrame);
    int frame = 0;
    double render = 0;
    for (auto _ : state) {
        if (frame == revealFrames) {
            state.PauseTiming();
            shuffle = &EndMemoryGame(engine);
            frame = 0;
            state.ResumeTiming();
        }
        engine.Step(kFrame, true);
        render += engine.profile.render;
        ++frame;
    }
    state.counters["cards"] = double(shuffle->allMemoryCard.size());
    state.counters["render_us"] = benchmark::Counter(render, benchmark::Counter::kAvgIterations);
    engine.SetBackend(nullptr);
}
BENCHMARK(BM_MemoryRevealFrame_SoftwareRenderer)->Unit(benchmark::kMillisecond);

// The deal alone: a scene of the camera with Logic and Shuffle holding the 9 shipped pictures,
// so a load is the shuffle of 27 records and the making of 27 cards.
void BM_MemoryDeal27Cards(benchmark::State& state) {
    Engine engine(BenchConfig());
    Resources& res = engine.Module<Resources>();
    std::vector<std::shared_ptr<Texture>> pictures;
    for (const char* name : {"shell", "starfish", "fish", "crab", "anchor", "moon", "sun", "pearl", "crown"})
        pictures.push_back(res.LoadTexture(std::string("sprites/memory/") + name + ".svg"));
    const ObjectTemplate card = MemoryCardTemplate(res);
    engine.scenes.Register("Deal", [&](Scene& scene) {
        GameObject& camera = scene.CreateObject(std::string(kMemoryCameraName));
        camera.AddComponent<Logic>();
        auto& shuffle = camera.AddComponent<Shuffle>();
        shuffle.memorycard = card;
        shuffle.cards = pictures;
        shuffle.value = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    });
    size_t dealt = 0;
    for (auto _ : state) {
        engine.LoadSceneNow("Deal");
        dealt = engine.Find(kMemoryCameraName)->GetComponent<Shuffle>()->allMemoryCard.size();
    }
    state.counters["cards"] = double(dealt);
}
BENCHMARK(BM_MemoryDeal27Cards)->Unit(benchmark::kMicrosecond);

void BM_HorseRaceFrame_SoftwareRenderer(benchmark::State& state) {
    Engine engine(BenchConfig());
    auto backend = SdlSurfaceBackend::Create(engine, 480, 800);
    if (!backend) return state.SkipWithError("no SDL software renderer");
    engine.SetBackend(backend);
    engine.scenes.Register(std::string(scenes::kHorseRace), BuildHorseRace);
    auto start = [&] {
        engine.LoadSceneNow(scenes::kHorseRace);
        engine.Step(kFrame, false);
        Game* game = engine.FindObjectOfType<Game>();
        game->StartRace(4);
        return game;
    };
    Game* game = start();
    double render = 0;
    for (auto _ : state) {
        // frames of the race itself: a new race once three are home
        if (game->tmp > 3) {
            state.PauseTiming();
            game = start();
            state.ResumeTiming();
        }
        engine.Step(kFrame, true);
        render += engine.profile.render;
    }
    state.counters["render_us"] = benchmark::Counter(render, benchmark::Counter::kAvgIterations);
    engine.SetBackend(nullptr);
}
BENCHMARK(BM_HorseRaceFrame_SoftwareRenderer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
