// Tests that guard the whole game: a seeded golden run of Plumtide played by the autoplay driver
// (a hash of the profile, the machine and the generator after 3,000 frames, the same in the plain
// and the sanitizer builds), and the shipped machine's exact figures as sundral-sim computes them.
// Either changes only with a deliberate change of the game's rules; say so when updating them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "app/scene_registry.h"
#include "core/clock.h"
#include "core/engine.h"
#include "flow/scene_names.h"
#include "profile/user_data.h"
#include "slot/main/autoplay.h"
#include "slot/main/olvar_slots.h"
#include "tests/support/scene_harness.h"

namespace sundral::test {
namespace {

constexpr uint64_t kGoldenPlumtideHash = 16003292005239769672ull;

// FNV-1a over 64-bit values; game values are rounded first, so a hash tells states apart, not
// the last bits of a float sum.
class StateHash {
public:
    void Mix(int64_t v) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= uint64_t(v >> (8 * i)) & 0xffu;
            hash_ *= 1099511628211ull;
        }
    }
    void Mix(double v, double unit) { Mix(int64_t(std::llround(v / unit))); }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 1469598103934665603ull;
};

struct GoldenRun {
    uint64_t hash = 0;
    // a few figures of the state, for the failure message
    std::string where;
};

GoldenRun PlayPlumtide() {
    SceneHarness h({.seed = 5});
    Engine& engine = h.engine();
    // the free bonus and the reminder read the wall clock: a fixed one
    engine.services.clock = std::make_shared<ManualClock>(DateTime{kUnixEpochTicks + 20'000'000'000'000'000, DateTimeKind::Utc});
    RegisterScenes(engine.scenes);
    EXPECT_TRUE(engine.LoadSceneNow(scenes::kPlumtide));
    StartAutoplay(engine, {.spins = 1'000'000, .onFinished = [](const AutoplaySummary&) {}, .quitWhenDone = false});
    h.Step(3000);

    GoldenRun run;
    auto* machine = engine.FindObjectOfType<OlvarSlots>();
    if (!machine || !machine->userData) return run;
    const OlvarSlots& m = *machine;
    const UserData& p = *m.userData;
    StateHash s;
    // the profile
    for (double coins : {double(p.coins), double(p.fluxCoins), double(p.experience), double(p.experienceToLevel),
                         double(p.lastLevelExperience), double(p.totalFreeCoins)})
        s.Mix(coins, 1e-3);
    for (int count : {p.level, p.counterDoubleWin, p.counterBonus, p.bonusGame, p.scattersLeft, p.counterrateUs,
                      int(p.currentBet), int(p.doubleWinPayout), int(p.isMoreBonus), int(p.isMoreScatter),
                      int(p.scatterSpinning), int(p.inBonusGame), int(p.freeBonusActive)})
        s.Mix(int64_t(count));
    for (double timer : {double(p.doubleWinPayoutTimer), double(p.moreBonusTimer), double(p.moreScatterTimer)})
        s.Mix(timer, 1e-3);
    // the machine: its figures, the strips and where the reels stand
    for (int value : {m.lineCount, m.tempScatter, m.tempBonusState, m.picks, m.winningLineCount, int(m.spinning),
                      int(m.ifFiveOfKind), int(m.displayWinningLine)})
        s.Mix(int64_t(value));
    s.Mix(double(m.totalPayout), 1e-3);
    s.Mix(double(m.bonusWinnings), 1e-3);
    for (const auto& reel : m.reelInfo) {
        for (const auto& cell : reel.slotOrder) s.Mix(int64_t(cell.ID));
        if (const GameObject* container = reel.reel.Get()) s.Mix(double(container->transform.position().y), 1e-4);
        s.Mix(int64_t(reel.spinning));
    }
    // the shared generator and the clock of frames
    s.Mix(int64_t(engine.random.Next()));
    s.Mix(int64_t(engine.time.frameCount));
    run.hash = s.value();
    run.where = "coins " + std::to_string(p.coins) + ", level " + std::to_string(p.level) + ", experience " +
                std::to_string(p.experience) + ", lines " + std::to_string(m.lineCount);
    return run;
}

TEST(WholeGame, ASeededAutoplayRunOfPlumtideEndsInTheStoredState) {
    const GoldenRun first = PlayPlumtide();
    ASSERT_NE(first.hash, 0u) << "the scene has no slot machine";
    EXPECT_EQ(PlayPlumtide().hash, first.hash) << "two runs in one process differ";
    // The stored value: update it only for a deliberate change of the game, and say so.
    EXPECT_EQ(first.hash, kGoldenPlumtideHash) << "the golden run changed; new hash " << first.hash << " ("
                                               << first.where << ")";
}

// Runs a program and gives its standard output; the exit status in `status`.
std::string Output(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

TEST(WholeGame, TheShippedMachinesExactFiguresArePinned) {
    int status = -1;
    const std::string out = Output(std::string("'") + SUNDRAL_SIM_PATH + "' exact --machine '" + SUNDRAL_SOURCE_DIR +
                                       "/assets/config/plumtide.json' --json",
                                   status);
    ASSERT_EQ(status, 0) << out;
    const auto figures = nlohmann::json::parse(out);
    // exact values, printed to round trip: a change of the machine's file or of the rules shows
    const std::pair<const char*, double> pinned[] = {
        {"expectedLineWinPerLine", 0.8509913377280239},
        {"pScatter3Plus", 0.02622908468618841},
        {"expectedFreeSpinsPerSpin", 0.09882901102506694},
        {"pBonusTrigger", 0.009833293007289244},
    };
    for (const auto& [name, value] : pinned) EXPECT_EQ(double(figures[name]), value) << name;
}

}  // namespace
}  // namespace sundral::test
