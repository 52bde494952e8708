// A run of the slot scene for machine tests: the scene harness with a fixed seed, the real
// SQLite preference store in its data folder, and the scene "Plumtide" loaded and started.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/prefs.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "profile/user_data.h"
#include "slot/main/plumtide_scene.h"
#include "slot/main/olvar_slots.h"
#include "tests/support/scene_harness.h"

namespace sundral::test {

class MachineWorld {
public:
    explicit MachineWorld(HarnessOptions options = {.seed = 20261223},
                          SceneRegistry::Builder builder = BuildPlumtide)
        : h(std::move(options)) {
        prefs = SqlitePrefs::Open(h.dataDir() / "prefs.sqlite", h.log());
        h.engine().services.prefs = prefs;
        h.LoadScene(std::string(kPlumtideScene), std::move(builder));
        // the first frame runs every Start
        h.Step();
    }

    OlvarSlots& slots() { return *h.FindBehaviour<OlvarSlots>("SlotCamera"); }
    UserData& profile() { return *slots().userData; }

    // Runs frames until the spin under way has ended (false if it never did).
    bool FinishSpin(int maxFrames = 60 * 60) {
        return h.StepUntil([&] { return !slots().spinning; }, maxFrames);
    }
    // Spins at the current lines and bet and lets the reels stop.
    bool SpinAndStop() {
        OlvarSlots& m = slots();
        m.Spin(float(m.lineCount) * m.BetPerLine());
        return m.spinning && FinishSpin();
    }
    // A balance that no test's spins can exhaust.
    void MakeRich(float coins = 1e6f) {
        profile().coins = coins;
        profile().fluxCoins = coins;
    }

    SceneHarness h;
    std::shared_ptr<Prefs> prefs;
};

// Strip cell IDs of a reel, bottom first.
inline std::vector<int> StripIds(const OlvarSlots& m, int reel) {
    std::vector<int> ids;
    for (const auto& cell : m.reelInfo[size_t(reel)].slotOrder) ids.push_back(cell.ID);
    return ids;
}

inline float ReelY(const OlvarSlots& m, int reel) { return m.reelInfo[size_t(reel)].reel->transform.position().y; }

// A symbol table of one drawable symbol (every cell shows it) and the never-drawn last entry.
inline std::vector<IconInfo> OneSymbolTable(float xFive, IconType type = IconType::Normal) {
    IconInfo only{.Name = "Only", .sprite = "sprites/symbols/cherry.svg", .iconType = type,
                  .xTwo = 0, .xThree = 1, .xFour = 2, .xFive = xFive};
    IconInfo never{.Name = "Never", .sprite = "sprites/symbols/blank.svg"};
    return {only, never};
}

}  // namespace sundral::test
