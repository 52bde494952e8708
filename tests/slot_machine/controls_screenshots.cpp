// Renders the controls' panels of the scene "Plumtide" headless with the software renderer:
// controls_screenshots OUT_DIR → plumtide-paytable.png, plumtide-quit.png, plumtide-settings.png.
// Each panel is opened the way a player opens it (its button pressed, or the back key).
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/camera.h"
#include "core/engine.h"
#include "core/physics3d.h"
#include "platform/sdl/sdl_surface_backend.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "scenes/plumtide_scene.h"
#include "slot/olvar_slots.h"

namespace {

using namespace sundral;
// Takes three pictures from a single engine run, so each panel has to be closed before the next
// one is opened. Input goes through the engine's event queue: PressButton finds a button, projects
// its collider to the screen and queues a press and a release, and Frames steps the engine so that
// they take effect. The panels are closed by calling the machine directly, since just the opening
// is meant to go the player's way.
constexpr float kStep = 1.0f / 60.0f;

// Passes true to Step on the last of the n frames alone, so the frame before a SavePng is the
// drawn one. With n of 0 nothing runs.
void Frames(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.Step(kStep, i == n - 1);
}

// The defaults let a pointer event leave out the key; a key event passes {} for the position.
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
    // Uses the centre of the collider's bounds, not the object's position, as the two can differ.
    const Vec3 at = camera->WorldToScreenPoint(collider->bounds().center);
    Push(engine, InputEvent::Kind::PointerDown, {at.x, at.y});
    // A frame runs between down and up, so the press is handled before the release arrives.
    Frames(engine, 1);
    Push(engine, InputEvent::Kind::PointerUp, {at.x, at.y});
    Frames(engine, 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: controls_screenshots OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    const auto dataDir = std::filesystem::temp_directory_path() / "sundral-controls-screenshots";
    std::filesystem::remove_all(dataDir, ec);
    std::filesystem::create_directories(dataDir, ec);

    EngineConfig config;
    config.dataDir = dataDir;
    config.seed = 7;
    config.assetRoots = {std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets",
                         std::filesystem::path(SUNDRAL_BUILD_DIR) / "assets"};
    Engine engine(config);
    engine.services.prefs = SqlitePrefs::Open(dataDir / "prefs.sqlite", engine.log);
    auto backend = SdlSurfaceBackend::Create(engine, 480, 800);
    if (!backend) return 1;
    engine.SetBackend(backend);
    engine.scenes.Register(std::string(kPlumtideScene), BuildPlumtide);
    if (!engine.LoadSceneNow(kPlumtideScene)) return 1;
    auto* slots = engine.FindObjectOfType<OlvarSlots>();
    if (!slots) return 1;
    // Half a second of frames for the scene to settle before the first press.
    Frames(engine, 30);

    bool ok = true;
    PressButton(engine, "PayTable");
    Frames(engine, 4);
    // SavePng comes before && ok, so each picture is tried even if an earlier one could not be
    // written.
    ok = backend->SavePng(out / "plumtide-paytable.png", engine.log) && ok;
    // Must come before the Escape press below, so that the quit picture starts from a machine
    // without the pay table.
    slots->PaytableClose();

    Push(engine, InputEvent::Kind::KeyDown, {}, Key::Escape);
    Frames(engine, 1);
    Push(engine, InputEvent::Kind::KeyUp, {}, Key::Escape);
    Frames(engine, 4);
    ok = backend->SavePng(out / "plumtide-quit.png", engine.log) && ok;
    // Answers the quit question with no, which clears the way for the press on Settings.
    slots->No();

    PressButton(engine, "Settings");
    Frames(engine, 4);
    ok = backend->SavePng(out / "plumtide-settings.png", engine.log) && ok;

    engine.SetBackend(nullptr);
    engine.Shutdown();
    std::filesystem::remove_all(dataDir, ec);
    return ok ? 0 : 1;
}
