// Renders the paylines of the scene "Plumtide" headless: every line drawn at once with its
// numbered boxes, and the first winning line of a run of spins with its squares and animated
// symbols: paylines_screenshots OUT_DIR [SEED] → plumtide-paylines.png, plumtide-winning-line.png.
#include <cstdio>

#include "core/scene.h"
#include "profile/user_data.h"
#include "slot/main/olvar_slots.h"
#include "tools/screenshots/screenshot_world.h"

int main(int argc, char** argv) {
    using namespace sundral;
    using namespace sundral::shots;
    const auto out = OutDir(argc, argv, "paylines_screenshots OUT_DIR [SEED]");
    if (!out) return 2;
    ScreenshotWorld world("sundral-paylines-screenshots", SeedArg(argc, argv, 7));
    if (!world.ok()) return 1;
    Engine& engine = world.engine();

    for (int i = 0; i < 30; ++i) engine.Step(kStep, false);
    auto* slots = engine.FindObjectOfType<OlvarSlots>();
    if (!slots || !slots->userData) return 1;

    // Every line at once, to compare their colours and boxes.
    for (const LineInfo& line : slots->linesInfo.lineInfo)
        if (GameObject* drawing = engine.scene().FindIncludingInactive(line.lineParent)) drawing->SetActive(true);
    engine.Step(kStep, true);
    bool ok = world.Save(*out / "plumtide-paylines.png");

    // Spins until one pays a run of three or more; the picture is taken a fifth of a second into
    // its first winning line.
    slots->userData->coins = slots->userData->fluxCoins = 1e6f;
    bool won = false;
    for (int spin = 0; spin < 300 && !won; ++spin) {
        slots->Spin(float(slots->lineCount) * slots->BetPerLine());
        if (!slots->spinning) continue;
        bool longRun = false;
        for (const LineInfo& line : slots->linesInfo.lineInfo)
            longRun = longRun || (line.winningValue > 0 && line.winningIconIDs.size() >= 3);
        for (int i = 0; i < 60 * 30 && slots->spinning; ++i) engine.Step(kStep, false);
        won = longRun;
        // a win that is not shown waits out its display's first line, so the next spin starts clean
        for (int i = 0; i < 10; ++i) engine.Step(kStep, false);
    }
    Frames(engine, 2);
    ok = won && world.Save(*out / "plumtide-winning-line.png") && ok;
    if (won) std::printf("winning line %d\n", slots->winningLineCount + 1);
    return ok ? 0 : 1;
}
