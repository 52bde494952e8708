// A run of the scene "HorseRaceGame" for the horse race's tests: the scene harness on the real
// SQLite store, the scene loaded and its first frame run.
#pragma once

#include <memory>
#include <string>

#include "bonus/horserace/horse_race.h"
#include "bonus/horserace/horse_race_scene.h"
#include "core/engine.h"
#include "flow/scene_names.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "tests/support/scene_harness.h"

namespace sundral::test {

class RaceWorld {
public:
    explicit RaceWorld(HarnessOptions options = {.seed = 777}) : h(std::move(options)) {
        prefs = SqlitePrefs::Open(h.dataDir() / "prefs.sqlite", h.log());
        h.engine().services.prefs = prefs;
        h.LoadScene(std::string(scenes::kHorseRace), BuildHorseRace);
        h.Step();
    }

    Game& game() { return *h.engine().FindObjectOfType<Game>(); }
    // Horse i in the order of the file (Blue, Cyan, Green, Pink, Red, Yellow).
    Horse& horse(int i) {
        static const char* names[] = {"HorseBlue", "HorseCyan", "HorseGreen", "HorsePink", "HorseRed", "HorseYellow"};
        return *h.engine().scene().FindIncludingInactive(names[i])->GetComponent<Horse>();
    }
    BetScoreValues& carrier() { return BetScore::Class(h.engine().runState); }
    float finishX() { return h.engine().FindWithTag(kFinishLineTag)->transform.position().x; }
    float startX() { return h.engine().FindWithTag(kStartLineTag)->transform.position().x; }
    // Puts a runner where its nose is `ahead` units past the finish line (negative: short of it).
    void PlaceNose(Horse& horse, float ahead) {
        horse.newPos.x = finishX() - horse.collisionSphere.Radius + ahead;
        horse.Velocity = horse.newVelocity = 0;
    }
    bool Shown(const char* name) { return h.Find(name) != nullptr; }

    SceneHarness h;
    std::shared_ptr<Prefs> prefs;
};

}  // namespace sundral::test
