// Renders the scene "HorseRaceGame" headless, entered from "Plumtide" as the game enters it: the
// pick panel, the race in motion with the progress strip, the results with the player's row in
// lime, and the closing screen: horserace_screenshots OUT_DIR [SEED] → horserace-pick.png,
// horserace-race.png, horserace-results.png, horserace-end.png.
#include "bonus/horserace/horse_race.h"
#include "bonus/horserace/horse_race_scene.h"
#include "flow/scene_names.h"
#include "tools/screenshots/screenshot_world.h"

int main(int argc, char** argv) {
    using namespace sundral;
    using namespace sundral::shots;
    const auto out = OutDir(argc, argv, "horserace_screenshots OUT_DIR [SEED]");
    if (!out) return 2;
    ScreenshotWorld world("sundral-horserace-screenshot", SeedArg(argc, argv, 7));
    if (!world.ok()) return 1;
    Engine& engine = world.engine();
    engine.scenes.Register(std::string(scenes::kHorseRace), BuildHorseRace);
    if (!engine.LoadSceneNow(scenes::kHorseRace)) return 1;

    Frames(engine, 30);
    bool ok = world.Save(*out / "horserace-pick.png");
    Game* game = engine.FindObjectOfType<Game>();
    if (!game) return 1;
    game->ButtonHorseRed();
    Frames(engine, 60 * 6);
    ok = world.Save(*out / "horserace-race.png") && ok;
    // a frame with three horses home
    for (int frame = 0; frame < 60 * 60 && game->tmp < 4; ++frame) Frames(engine, 1);
    Frames(engine, 20);
    ok = world.Save(*out / "horserace-results.png") && ok;
    auto* collect = engine.Find("buttoncollect");
    for (int frame = 0; frame < 60 * 60 && !collect; ++frame) {
        Frames(engine, 1);
        collect = engine.Find("buttoncollect");
    }
    Frames(engine, 30);
    ok = world.Save(*out / "horserace-end.png") && ok;
    return ok && collect ? 0 : 1;
}
