// Renders the scene "EffectsGallery" headless with the software renderer:
// effects_screenshots OUT_DIR → effects.png (0.33 s in: the slow strobe dark, the fast one lit)
// and effects-walker.png (the walker after 0.6 s to the right, its first gem taken).
#include "effects/effects_gallery.h"
#include "flow/scene_names.h"
#include "tools/screenshots/screenshot_world.h"

namespace {

using namespace sundral;
using namespace sundral::shots;

void PushKey(Engine& engine, InputEvent::Kind kind, sundral::Key key) {
    InputEvent e;
    e.kind = kind;
    e.key = key;
    engine.input.Push(std::move(e));
}

}  // namespace

int main(int argc, char** argv) {
    const auto out = OutDir(argc, argv, "effects_screenshots OUT_DIR");
    if (!out) return 2;
    ScreenshotWorld world("sundral-effects-screenshots", 5);
    if (!world.ok()) return 1;
    Engine& engine = world.engine();
    engine.scenes.Register(std::string(scenes::kEffectsGallery), BuildEffectsGallery);
    engine.LoadSceneNow(scenes::kEffectsGallery);
    // the gallery has no player: the profile the screenshot world made is put out of sight
    if (GameObject* player = engine.FindWithTag("Player")) player->SetActive(false);
    bool ok = true;
    Frames(engine, 20);
    ok = world.Save(*out / "effects.png") && ok;
    PushKey(engine, InputEvent::Kind::KeyDown, Key::Right);
    Frames(engine, 36);
    PushKey(engine, InputEvent::Kind::KeyUp, Key::Right);
    Frames(engine, 2);
    ok = world.Save(*out / "effects-walker.png") && ok;
    return ok ? 0 : 1;
}
