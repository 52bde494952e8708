// The golden determinism test: a fixed seed and a scripted session of Plumtide with a wheel
// visit, a dice throw and a double-up, so Box2D and Bullet both run; the state hash of
// core/state_hash.h every 300 frames against the values stored here. The values are the same in
// the plain, the sanitizer and the clang build (make golden-clang builds this binary alone with
// clang); they change only with a deliberate change of the game, in the same commit, and the test
// prints the new ones. A binary of its own, so the clang build needs only the game's libraries.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "app/scene_registry.h"
#include "bonus/cards/double_up_autoplay.h"
#include "bonus/dice/dice_autoplay.h"
#include "bonus/wheel/wheel_autoplay.h"
#include "core/clock.h"
#include "core/engine.h"
#include "core/physics2d.h"
#include "core/physics3d.h"
#include "core/state_hash.h"
#include "flow/scene_names.h"
#include "profile/user_data.h"
#include "slot/main/autoplay.h"
#include "slot/main/olvar_slots.h"
#include "tests/support/scene_harness.h"

namespace sundral::test {
namespace {

constexpr int kGoldenFrames = 3000;
constexpr int kHashEvery = 300;
// the state hash after frames 300, 600, ..., 3000
constexpr std::array<uint64_t, kGoldenFrames / kHashEvery> kGoldenHashes = {
    14447536584458985034ull, 3005006775806699984ull, 12525477128853854772ull, 6157140213217047367ull, 7459325169711825461ull,
    8843815959459644550ull, 15669338762734097130ull, 12436648547422828720ull, 16892320799952673500ull, 2057680990122244836ull,
};
// when the script sends the idle machine to the wheel, and later to the dice game
constexpr int kWheelFrom = 500;
constexpr int kDiceFrom = 1500;

struct GoldenRun {
    std::array<uint64_t, kGoldenFrames / kHashEvery> hashes{};
    std::set<std::string> scenes;
    // frames in which a Box2D / a Bullet body was simulated
    int frames2d = 0, frames3d = 0;
};

template <class Body, class World>
bool Simulates(Engine& engine) {
    if (!engine.scene().FindSystem<World>()) return false;
    for (const Body* body : engine.FindObjectsOfType<Body>())
        if (body->IsSimulated()) return true;
    return false;
}

// The scripted session: the autoplay drivers play Plumtide, take every double-up offer and play
// the bonus games; the script sends the idle machine to the wheel and to the dice game as the
// bonus rotation would.
GoldenRun PlayGoldenSession() {
    SceneHarness h({.seed = 5});
    Engine& engine = h.engine();
    // the free bonus and the reminder read the wall clock: a fixed one
    engine.services.clock =
        std::make_shared<ManualClock>(DateTime{kUnixEpochTicks + 20'000'000'000'000'000, DateTimeKind::Utc});
    RegisterScenes(engine.scenes);
    EXPECT_TRUE(engine.LoadSceneNow(scenes::kPlumtide));
    StartAutoplay(engine, {.spins = 1'000'000, .onFinished = [](const AutoplaySummary&) {}, .quitWhenDone = false});
    StartWheelAutoplay(engine);
    StartDiceAutoplay(engine);
    cards::StartDoubleUpAutoplay(engine, {.takeOffer = 1.0f});

    GoldenRun run;
    bool sentToWheel = false, sentToDice = false;
    for (int frame = 1; frame <= kGoldenFrames; ++frame) {
        if (auto* m = engine.FindObjectOfType<OlvarSlots>();
            m && m->userData && !m->spinning && !m->userData->inBonusGame) {
            if (!sentToWheel && frame >= kWheelFrom) {
                m->StartSequence(m->Wheel());
                sentToWheel = true;
            } else if (sentToWheel && !sentToDice && frame >= kDiceFrom) {
                m->StartSequence(m->Dice());
                sentToDice = true;
            }
        }
        h.Step();
        run.scenes.insert(engine.scene().name());
        if (Simulates<Rigidbody2D, Physics2DWorld>(engine)) ++run.frames2d;
        if (Simulates<Rigidbody, Physics3DWorld>(engine)) ++run.frames3d;
        if (frame % kHashEvery == 0) run.hashes[size_t(frame / kHashEvery - 1)] = HashEngineState(engine);
    }
    return run;
}

std::string HashTable(const GoldenRun& run) {
    std::string out;
    for (size_t i = 0; i < run.hashes.size(); ++i)
        out += (i % 5 == 0 ? "\n    " : " ") + std::to_string(run.hashes[i]) + "ull,";
    return out;
}

TEST(WholeGame, TheGoldenSessionHasTheStoredStateHashes) {
    const GoldenRun first = PlayGoldenSession();
    // the script still reaches what it is for
    for (std::string_view scene : {scenes::kPlumtide, scenes::kWheel, scenes::kDice, scenes::kDoubleUp})
        EXPECT_TRUE(first.scenes.count(std::string(scene))) << "the session never loaded " << scene;
    EXPECT_GT(first.frames2d, 0) << "no Box2D body was simulated";
    EXPECT_GT(first.frames3d, 0) << "no Bullet body was simulated";
    EXPECT_EQ(PlayGoldenSession().hashes, first.hashes) << "two runs in one process differ";
    // The stored values: update them only for a deliberate change of the game, and say so.
    bool same = true;
    for (size_t i = 0; i < first.hashes.size(); ++i) {
        EXPECT_EQ(first.hashes[i], kGoldenHashes[i]) << "the state differs at frame " << (i + 1) * kHashEvery;
        same = same && first.hashes[i] == kGoldenHashes[i];
    }
    if (!same) ADD_FAILURE() << "the golden session changed; its new hashes:" << HashTable(first);
}

}  // namespace
}  // namespace sundral::test
