// Renders the scene "Plumtide" headless with the software renderer and saves the idle machine
// and a frame mid-spin: plumtide_screenshot OUT_DIR [SEED] → plumtide-idle.png, plumtide-spin.png.
#include "slot/main/olvar_slots.h"
#include "tools/screenshots/screenshot_world.h"

int main(int argc, char** argv) {
    using namespace sundral;
    using namespace sundral::shots;
    const auto out = OutDir(argc, argv, "plumtide_screenshot OUT_DIR [SEED]");
    if (!out) return 2;
    ScreenshotWorld world("sundral-plumtide-screenshot", SeedArg(argc, argv, 7));
    if (!world.ok()) return 1;
    Engine& engine = world.engine();

    Frames(engine, 30);
    bool ok = world.Save(*out / "plumtide-idle.png");
    auto* slots = engine.FindObjectOfType<OlvarSlots>();
    if (slots) slots->Spin(float(slots->lineCount) * slots->BetPerLine());
    Frames(engine, 24);
    ok = world.Save(*out / "plumtide-spin.png") && ok;
    return ok && slots ? 0 : 1;
}
