// Renders the free-spin and pick-bonus looks headless: freespins_screenshots OUT_DIR [SEED] →
// plumtide-freespins.png (banner and free-spin background), plumtide-pick.png (opened chests with
// their values), plumtide-reveal.png (every value shown at the end).
#include <string>

#include "core/camera.h"
#include "profile/user_data.h"
#include "slot/main/olvar_slots.h"
#include "tools/screenshots/screenshot_world.h"

namespace {

using namespace sundral;
using namespace sundral::shots;

// The spin under way settles to these free spins, bonus symbols and coins.
void Rig(OlvarSlots& m, int freeSpins, int bonusSymbols, float win) {
    m.tempScatter = freeSpins;
    m.tempBonusState = bonusSymbols;
    m.ifFiveOfKind = false;
    for (LineInfo& line : m.linesInfo.lineInfo) {
        line.winningValue = 0;
        line.winner = false;
    }
    if (!m.linesInfo.lineInfo.empty()) m.linesInfo.lineInfo[0].winningValue = win;
}

void Run(Engine& engine, double seconds) {
    for (double t = 0; t < seconds; t += kStep) engine.Step(kStep, false);
    engine.Step(kStep, true);
}

bool RunUntilStopped(Engine& engine, OlvarSlots& m) {
    for (int i = 0; i < 60 * 30 && m.spinning; ++i) engine.Step(kStep, false);
    return !m.spinning;
}

void PressChest(Engine& engine, OlvarSlots& m, const std::string& name) {
    GameObject* chest = engine.Find(name);
    if (!chest || !m.bonusInfo.bonusCamera) return;
    const Vec3 point = m.bonusInfo.bonusCamera->WorldToScreenPoint(chest->transform.position());
    m.ClickBonus({point.x, point.y});
}

}  // namespace

int main(int argc, char** argv) {
    const auto out = OutDir(argc, argv, "freespins_screenshots OUT_DIR [SEED]");
    if (!out) return 2;
    ScreenshotWorld world("sundral-freespins-screenshots", SeedArg(argc, argv, 7));
    if (!world.ok()) return 1;
    Engine& engine = world.engine();
    Run(engine, 0.5);
    auto* slots = engine.FindObjectOfType<OlvarSlots>();
    if (!slots || !slots->userData) return 1;
    OlvarSlots& m = *slots;
    UserData& profile = *m.userData;

    // Three scatters: the banner over the free-spin background.
    m.Spin(float(m.lineCount) * m.BetPerLine());
    Rig(m, 3, 0, 0);
    bool ok = RunUntilStopped(engine, m);
    Run(engine, 0.6);
    ok = world.Save(*out / "plumtide-freespins.png") && ok;

    // Play the series out, then a spin with four bonus symbols opens the pick game.
    for (int i = 0; i < 60 * 30 && (profile.scattersLeft > 0 || m.spinning); ++i) engine.Step(kStep, false);
    Run(engine, 3);
    profile.bonusGame = 5;
    m.Spin(float(m.lineCount) * m.BetPerLine());
    Rig(m, 0, 4, 0);
    ok = RunUntilStopped(engine, m) && ok;
    Run(engine, 4.5);
    PressChest(engine, m, "Chest 2");
    PressChest(engine, m, "Chest 7");
    Run(engine, 1.5);
    ok = world.Save(*out / "plumtide-pick.png") && ok;

    PressChest(engine, m, "Chest 9");
    PressChest(engine, m, "Chest 4");
    Run(engine, 2.2);
    ok = world.Save(*out / "plumtide-reveal.png") && ok;

    return ok ? 0 : 1;
}
