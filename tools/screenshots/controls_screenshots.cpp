// Renders the controls' panels of the scene "Plumtide" headless with the software renderer:
// controls_screenshots OUT_DIR → plumtide-paytable.png, plumtide-quit.png, plumtide-settings.png,
// plumtide-rateus.png, plumtide-nointernet.png. The first three are opened the way a player
// opens them (a button pressed, or the back key); the rate-us prompt and the no-connection
// notice, which the game opens on its own, are shown directly.
#include <utility>

#include "core/camera.h"
#include "core/physics3d.h"
#include "slot/main/olvar_slots.h"
#include "tools/screenshots/screenshot_world.h"

namespace {

using namespace sundral;
using namespace sundral::shots;

void Push(Engine& engine, InputEvent::Kind kind, Vec2 at = {}, Key key = Key::None) {
    InputEvent e;
    e.kind = kind;
    e.position = at;
    e.key = key;
    engine.input.Push(std::move(e));
}

// Presses the named button at its collider's projected centre.
void PressButton(Engine& engine, const char* name) {
    GameObject* o = engine.Find(name);
    Camera* camera = Camera::Main(engine);
    auto* collider = o ? o->GetComponent<Collider>() : nullptr;
    if (!collider || !camera) return;
    const Vec3 at = camera->WorldToScreenPoint(collider->bounds().center);
    Push(engine, InputEvent::Kind::PointerDown, {at.x, at.y});
    Frames(engine, 1);
    Push(engine, InputEvent::Kind::PointerUp, {at.x, at.y});
    Frames(engine, 1);
}

}  // namespace

int main(int argc, char** argv) {
    const auto out = OutDir(argc, argv, "controls_screenshots OUT_DIR");
    if (!out) return 2;
    ScreenshotWorld world("sundral-controls-screenshots", 7);
    if (!world.ok()) return 1;
    Engine& engine = world.engine();
    auto* slots = engine.FindObjectOfType<OlvarSlots>();
    if (!slots) return 1;
    Frames(engine, 30);

    bool ok = true;
    PressButton(engine, "PayTable");
    Frames(engine, 4);
    ok = world.Save(*out / "plumtide-paytable.png") && ok;
    slots->PaytableClose();

    Push(engine, InputEvent::Kind::KeyDown, {}, Key::Escape);
    Frames(engine, 1);
    Push(engine, InputEvent::Kind::KeyUp, {}, Key::Escape);
    Frames(engine, 4);
    ok = world.Save(*out / "plumtide-quit.png") && ok;
    slots->No();

    PressButton(engine, "Settings");
    Frames(engine, 4);
    ok = world.Save(*out / "plumtide-settings.png") && ok;
    slots->SettingsClose();

    slots->RateUs->SetActive(true);
    Frames(engine, 4);
    ok = world.Save(*out / "plumtide-rateus.png") && ok;
    slots->rateusoff();

    slots->NoInternetPanel->SetActive(true);
    Frames(engine, 4);
    ok = world.Save(*out / "plumtide-nointernet.png") && ok;

    return ok ? 0 : 1;
}
