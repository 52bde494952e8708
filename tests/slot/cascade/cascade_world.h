// A run of the cascade scene for machine tests: the scene harness with a fixed seed, the real
// SQLite preference store in its data folder, and the scene "CascadeSlots" loaded, its first
// board dropped in and at rest.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "core/audio.h"
#include "core/engine.h"
#include "core/physics2d.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "profile/user_data.h"
#include "slot/cascade/cascade_scene.h"
#include "slot/cascade/drop_slots.h"
#include "tests/support/scene_harness.h"

namespace sundral::test {

class CascadeWorld {
public:
    explicit CascadeWorld(HarnessOptions options = {.seed = 20261224}) : h(std::move(options)) {
        prefs = SqlitePrefs::Open(h.dataDir() / "prefs.sqlite", h.log());
        h.engine().services.prefs = prefs;
        h.LoadScene(std::string(kCascadeScene), BuildCascadeSlots);
        h.Step();
    }

    DropSlots& slots() { return *h.FindBehaviour<DropSlots>("CascadeCamera"); }
    UserData& profile() { return *slots().userData; }

    // Runs frames until the machine is idle: no drop, no landing check, no symbols coming.
    bool Settle(int maxFrames = 60 * 60) {
        return h.StepUntil([&] { return Idle(); }, maxFrames);
    }
    bool Idle() {
        DropSlots& m = slots();
        return !m.dropping && !m.spinning && !m.generatingSymbols;
    }
    // The scene's first board: dropped in and landed (it is never evaluated).
    bool FirstBoardDown() {
        h.StepUntil([&] { return slots().spinning; }, 60 * 10);
        return h.StepUntil([&] { return Idle(); }, 60 * 10);
    }
    // The next spin shows `face` (15 symbols by face position 3·c + k).
    void ScriptBoard(const Board& face) {
        for (int c = 0; c < kReelCount; ++c)
            for (int s = 0; s < kRowCount; ++s) slots().nextSymbols.push_back(face[size_t(kRowCount * c + 2 - s)]);
    }
    // Clips of that name started so far.
    long Played(const std::string& clip) {
        const auto& played = h.engine().Module<HeadlessAudio>().played();
        return std::count(played.begin(), played.end(), clip);
    }
    // Spins at the current lines and bet.
    void Spin() { slots().SpinButton(); }
    void MakeRich(float coins = 1e6f) {
        profile().coins = coins;
        profile().fluxCoins = coins;
    }
    // World y of the object in column c, cell s.
    float Y(int c, int s) {
        GameObject* o = slots().reelInfo[size_t(c)].slotOrder[size_t(s)].sprite.Get();
        return o ? o->transform.position().y : -1e9f;
    }

    SceneHarness h;
    std::shared_ptr<Prefs> prefs;
};

}  // namespace sundral::test
