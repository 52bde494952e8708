// Renders the scene "memorygame_ox" headless, entered from "Plumtide" as the game enters it:
// the deal face down, a game in progress with open pairs, and the end with the losers dimmed and
// the prize shown: memory_screenshots OUT_DIR [SEED] → memory-deal.png, memory-progress.png,
// memory-end.png.
#include <vector>

#include "bonus/memory/memory_game.h"
#include "bonus/memory/memory_scene.h"
#include "flow/scene_names.h"
#include "tools/screenshots/screenshot_world.h"

int main(int argc, char** argv) {
    using namespace sundral;
    using namespace sundral::shots;
    const auto out = OutDir(argc, argv, "memory_screenshots OUT_DIR [SEED]");
    if (!out) return 2;
    ScreenshotWorld world("sundral-memory-screenshot", SeedArg(argc, argv, 11));
    if (!world.ok()) return 1;
    Engine& engine = world.engine();
    engine.scenes.Register(std::string(scenes::kMemory), BuildMemoryGame);
    if (!engine.LoadSceneNow(scenes::kMemory)) return 1;

    Frames(engine, 30);
    bool ok = world.Save(*out / "memory-deal.png");
    GameObject* camera = engine.Find(kMemoryCameraName);
    Shuffle* shuffle = camera ? camera->GetComponent<Shuffle>() : nullptr;
    if (!shuffle) return 1;
    auto ofKind = [&](int kind) {
        std::vector<MemoryCard*> cards;
        for (const auto& ref : shuffle->allMemoryCard)
            if (ref && ref->cardnumber == kind) cards.push_back(ref.Get());
        return cards;
    };
    // two pairs and two single cards open
    for (MemoryCard* card : {ofKind(1)[0], ofKind(1)[1], ofKind(6)[0], ofKind(6)[1], ofKind(3)[0], ofKind(8)[0]}) {
        card->Show();
        Frames(engine, 20);
    }
    Frames(engine, 30);
    ok = world.Save(*out / "memory-progress.png") && ok;
    for (MemoryCard* card : {ofKind(4)[0], ofKind(4)[1], ofKind(4)[2]}) {
        card->Show();
        Frames(engine, 20);
    }
    // the reveal: 1 s, then 0.3 s for each of the 18 closed cards, then the last turn
    Frames(engine, 60 * 7);
    ok = world.Save(*out / "memory-end.png") && ok;
    return ok ? 0 : 1;
}
