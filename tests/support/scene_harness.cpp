// The scene harness: a headless engine stepped with a fixed frame time.
#include "tests/support/scene_harness.h"

#include <cmath>
#include <random>

namespace sundral::test {

namespace {
// Owns an engine and a data folder for one test and moves time forward just when asked. Input
// methods queue events, which take effect when a frame runs; the click, key and text helpers step
// the frames themselves, while PressAt and ReleaseAt leave that to the test. Every step uses the
// same frame time from the options, so a test can count on how many frames a duration takes.
std::filesystem::path MakeTempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto dir = base / ("sundral-test-" + std::to_string(rd()) + std::to_string(attempt));
        std::error_code ec;
        if (std::filesystem::create_directory(dir, ec)) return dir;
    }
    return base;
}
}  // namespace

SceneHarness::SceneHarness(HarnessOptions options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) {
        dataDir_ = MakeTempDir();
        // Marks the folder as the harness's own to delete. One passed in by the test is left in
        // place, so a second harness can open it and find what the first one saved.
        ownsDataDir_ = true;
    } else {
        dataDir_ = options_.dataDir;
    }
    EngineConfig config;
    config.dataDir = dataDir_;
    config.logToStderr = options_.echoLog;
    config.seed = options_.seed;
    config.screen = options_.screen;
    config.assetRoots = options_.assetRoots;
    if (config.assetRoots.empty())
        config.assetRoots = {std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets",
                             std::filesystem::path(SUNDRAL_BUILD_DIR) / "assets"};
    engine_ = std::make_unique<Engine>(std::move(config));
}

SceneHarness::~SceneHarness() {
    // The engine goes first, since it may still have files open in the folder removed below.
    engine_.reset();
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void SceneHarness::LoadScene(const std::string& name, SceneRegistry::Builder builder) {
    engine_->scenes.Register(name, std::move(builder));
    engine_->LoadSceneNow(name);
}

bool SceneHarness::LoadScene(const std::string& name) { return engine_->LoadSceneNow(name); }

void SceneHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Step(options_.frameTime, false);
}

void SceneHarness::StepSeconds(double seconds) {
    // Rounds up so that the whole time is covered: 0.51 s at 60 frames a second is 30.6, giving 31
    // frames. The small subtraction stops a quotient such as 30.0000005 from costing an extra
    // frame.
    int frames = int(std::ceil(seconds / double(options_.frameTime) - 1e-6));
    Step(frames);
}

bool SceneHarness::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Tested before stepping, so a condition that already holds runs no frame. The test after
        // the loop counts the effect of the last frame.
        if (done()) return true;
        Step();
    }
    return done();
}

void SceneHarness::PressAt(Vec2 p) {
    // The move comes first so that the pointer is already at p when the button goes down.
    engine_->input.Push({InputEvent::Kind::PointerMove, p});
    engine_->input.Push({InputEvent::Kind::PointerDown, p});
}

void SceneHarness::ReleaseAt(Vec2 p) { engine_->input.Push({InputEvent::Kind::PointerUp, p}); }

void SceneHarness::ClickAt(Vec2 p) {
    PressAt(p);
    Step();
    ReleaseAt(p);
    Step();
}

Vec2 SceneHarness::GuiToScreen(Vec2 gui, const Screen& screen) {
    // Scales each axis on its own, then flips y. On a 960 x 1600 screen both factors are 2, so the
    // GUI point (240, 200) becomes (480, 1200).
    float sx = float(screen.width) / 480.0f, sy = float(screen.height) / 800.0f;
    return {gui.x * sx, float(screen.height) - gui.y * sy};
}

void SceneHarness::ClickGui(Vec2 guiPoint) { ClickAt(GuiToScreen(guiPoint, engine_->screen)); }

void SceneHarness::PressKey(Key key) {
    InputEvent down{InputEvent::Kind::KeyDown};
    down.key = key;
    engine_->input.Push(down);
    // Lets a frame see the key held before the release is queued.
    Step();
    InputEvent up{InputEvent::Kind::KeyUp};
    up.key = key;
    engine_->input.Push(up);
    Step();
}

void SceneHarness::TypeText(std::string_view text) {
    // The whole text travels as one event, without key presses for its letters.
    InputEvent e{InputEvent::Kind::Text};
    e.text = std::string(text);
    engine_->input.Push(e);
    Step();
}

}  // namespace sundral::test
