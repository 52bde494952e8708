// A run of the scene "demoDice" for the dice tests: the scene harness with a fixed seed, the real
// SQLite store, the scene loaded and started, and a stand-in "Plumtide" to return to.
#pragma once

#include <memory>
#include <string>

#include "bonus/dice/app_demo.h"
#include "bonus/dice/dice.h"
#include "bonus/dice/dice_scene.h"
#include "bonus/dice/die.h"
#include "core/audio.h"
#include "core/engine.h"
#include "core/physics3d.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "profile/carriers.h"
#include "tests/support/scene_harness.h"

namespace sundral::test {

class DiceWorld {
public:
    explicit DiceWorld(uint64_t seed = 20260314) : h(HarnessOptions{.seed = seed}) {
        prefs = SqlitePrefs::Open(h.dataDir() / "prefs.sqlite", h.log());
        h.engine().services.prefs = prefs;
        audio = std::make_shared<HeadlessAudio>(h.engine());
        h.engine().services.audio = audio;
        h.engine().scenes.Register(std::string(kDiceScene), BuildDiceScene);
        h.engine().scenes.Register("Plumtide", [](Scene& s) { s.CreateObject("PlumtideProbe"); });
        h.LoadScene(std::string(kDiceScene));
    }

    AppDemo& app() { return *h.FindBehaviour<AppDemo>("AppDemo"); }
    DiceRegistry& registry() { return Dice::Registry(h.engine()); }
    float carrier() { return MemoryScore::Class(h.engine().runState).coins; }
    // a tap in the middle of the tray
    void Tap(Vec2 screen = {240, 400}) { h.ClickAt(screen); }
    // Frames until the roll has ended (false if it did not within `seconds`).
    bool FinishRoll(double seconds = 20) {
        return h.StepUntil([&] { return !registry().rolling; }, int(seconds * 60));
    }
    // Frames until every die lies still (false if one still moves after `seconds`): the roll ends
    // when each die has once dropped below the speed limits, which a die tipping over does too.
    bool WaitUntilStill(double seconds = 10) {
        return h.StepUntil(
            [&] {
                for (const RollingDie& d : registry().allDice) {
                    auto* body = d.gameObject ? d.gameObject->GetComponent<Rigidbody>() : nullptr;
                    if (body && (body->velocity().SqrLength() > 1e-4f || body->angularVelocity().SqrLength() > 1e-4f)) return false;
                }
                return true;
            },
            int(seconds * 60));
    }
    std::vector<int> Values() {
        std::vector<int> out;
        for (const RollingDie& d : registry().allDice) out.push_back(d.die ? d.die->value : -1);
        return out;
    }
    void LeaveAndComeBack() {
        app().Back();
        h.Step();
        ASSERT_EQ(h.engine().scene().name(), "Plumtide");
        ASSERT_TRUE(h.engine().LoadScene(std::string(kDiceScene)));
        h.Step();
        ASSERT_EQ(h.engine().scene().name(), std::string(kDiceScene));
    }

    SceneHarness h;
    std::shared_ptr<Prefs> prefs;
    std::shared_ptr<HeadlessAudio> audio;
};

}  // namespace sundral::test
