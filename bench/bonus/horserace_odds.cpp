// The horse race's odds, measured: seeded headless races of the shipped scene at 60 frames a
// second, the player always on horse (seed mod 6); prints each horse's share of first places
// and the mean payout per race. bench_horserace_odds [RACES] (10,000 by default).
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bonus/horserace/horse_race.h"
#include "bonus/horserace/horse_race_scene.h"
#include "core/engine.h"
#include "flow/scene_names.h"

// One engine runs all the races in turn, without drawing. Each round reseeds the random generator,
// loads the scene anew, starts the race and steps frames until the horses are home or a frame cap
// is reached. The places and the payout are then read from that race's own objects and added to
// totals, which are printed after the last race.
int main(int argc, char** argv) {
    using namespace sundral;
    const long races = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000;
    EngineConfig config;
    config.logToStderr = false;
    config.seed = 1;
    config.assetRoots = {std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets",
                         std::filesystem::path(SUNDRAL_BUILD_DIR) / "assets"};
    Engine engine(config);
    engine.scenes.Register(std::string(scenes::kHorseRace), BuildHorseRace);
    std::array<long, kHorseCount> wins{};
    std::array<std::string, kHorseCount> names;
    double paid = 0, seconds = 0;
    long unfinished = 0;
    for (long race = 0; race < races; ++race) {
        engine.random.Seed(uint64_t(race) + 1);
        engine.LoadSceneNow(scenes::kHorseRace);
        engine.Step(1.0f / 60.0f, false);
        Game& game = *engine.FindObjectOfType<Game>();
        for (int i = 0; i < kHorseCount; ++i) names[size_t(i)] = game.HorsesInfo[size_t(i)].HorseScripts->Name;
        // Fetched again for every race, because these point into the scene just loaded; index i
        // matches names and wins.
        std::array<Horse*, kHorseCount> horses{};
        for (int i = 0; i < kHorseCount; ++i) horses[size_t(i)] = game.HorsesInfo[size_t(i)].HorseScripts.Get();
        // Race 0 runs on seed 1 with horse 0, race 7 on seed 8 with horse 1.
        game.StartRace(int(race % kHorseCount));
        const double start = engine.time.time;
        int frames = 0;
        while (game.tmp <= kHorseCount && frames++ < 60 * 300) engine.Step(1.0f / 60.0f, false);
        // Tests tmp, not frames, since a race may end on the last allowed frame.
        if (game.tmp <= kHorseCount) ++unfinished;
        seconds += engine.time.time - start;
        for (int i = 0; i < kHorseCount; ++i)
            if (horses[size_t(i)]->Place == 1) ++wins[size_t(i)];
        paid += game.PlayerWins;
    }
    std::printf("races %ld (unfinished %ld), mean race %.1f s of game time\n", races, unfinished, seconds / double(races));
    for (int i = 0; i < kHorseCount; ++i)
        std::printf("  %-7s wins %6ld  share %.2f %%\n", names[size_t(i)].c_str(), wins[size_t(i)],
                    100.0 * double(wins[size_t(i)]) / double(races));
    std::printf("mean payout per race %.1f coins (stake 1000)\n", paid / double(races));
    return unfinished == 0 ? 0 : 1;
}
