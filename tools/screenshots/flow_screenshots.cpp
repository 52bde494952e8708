// Renders the scene flow headless with the software renderer: flow_screenshots OUT_DIR →
// loading.png (the title, its bar half full, as on a launch after consent), lobby.png (a locked
// entry under the pointer), exit-announcement.png (the machine announcing the wheel),
// bonus-placeholder.png (the wheel's stand-in) and exit-return.png (back with a wheel win
// counting up). For the lobby picture one coming-soon entry is turned into a machine of level 5,
// so a lock shows; for the return picture the wheel is taken to have paid 2500.
#include <string>

#include "core/material.h"
#include "core/resources.h"
#include "flow/bonus_placeholders.h"
#include "flow/lobby.h"
#include "flow/lobby_scene.h"
#include "flow/scene_names.h"
#include "flow/startup.h"
#include "flow/tessaro_demo.h"
#include "core/prefs.h"
#include "profile/carriers.h"
#include "profile/pref_keys.h"
#include "profile/user_data.h"
#include "slot/main/olvar_slots.h"
#include "tools/screenshots/screenshot_world.h"

namespace {

using namespace sundral;
using namespace sundral::shots;

void MovePointer(Engine& engine, Vec2 guiPoint) {
    InputEvent e;
    e.kind = InputEvent::Kind::PointerMove;
    e.position = {guiPoint.x, float(engine.screen.height) - guiPoint.y};
    engine.input.Push(std::move(e));
}

}  // namespace

int main(int argc, char** argv) {
    const auto out = OutDir(argc, argv, "flow_screenshots OUT_DIR");
    if (!out) return 2;
    ScreenshotWorld world("sundral-flow-screenshots", 11);
    if (!world.ok()) return 1;
    Engine& engine = world.engine();
    engine.scenes.Register(std::string(scenes::kStartUp), BuildStartup);
    engine.scenes.Register(std::string(scenes::kEntry), BuildTessaroDemo);
    engine.scenes.Register(std::string(scenes::kLobby), BuildLobby);
    RegisterMissingPlaceholders(engine.scenes);
    bool ok = true;

    // a later launch: the consent was given, so the title shows without the terms panel
    engine.services.prefs->SetInt(prefkeys::kAgreeBool, 1);
    engine.LoadSceneNow(scenes::kEntry);
    Frames(engine, 61);
    ok = world.Save(*out / "loading.png") && ok;

    engine.LoadSceneNow(scenes::kLobby);
    // 0.8 s in: the marquee's slower lamps are lit, its faster ones dark
    Frames(engine, 46);
    if (auto* lobby = engine.FindObjectOfType<Lobby>(); lobby && lobby->slotData.size() > 1) {
        lobby->slotData[1] = {engine.Module<Resources>().LoadTexture("sprites/lobby/Plumtide.svg"), "Plumtide", 5};
        // the second entry's centre: the strip starts at 240 - 125, each entry is 49 px on
        MovePointer(engine, {115 + 5 + 49 + 22, 95 + 32});
    }
    Frames(engine, 2);
    ok = world.Save(*out / "lobby.png") && ok;

    engine.LoadSceneNow(scenes::kPlumtide);
    Frames(engine, 30);
    if (auto* slots = engine.FindObjectOfType<OlvarSlots>()) {
        slots->userData->bonusGame = 1;
        slots->tempBonusState = 3;
        slots->CallBonus();
    }
    Frames(engine, 50);
    ok = world.Save(*out / "exit-announcement.png") && ok;
    Frames(engine, 200);
    ok = world.Save(*out / "bonus-placeholder.png") && ok;

    // the wheel's own scene would leave its prize here and load the machine
    WheelScore(engine.runState).setCoins(2500);
    engine.LoadScene(DefData::mainScene);
    Frames(engine, 45);
    ok = world.Save(*out / "exit-return.png") && ok;
    return ok ? 0 : 1;
}
