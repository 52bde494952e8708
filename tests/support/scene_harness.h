// The scene harness: a headless engine that tests drive frame by frame, pressing the pointer
// and keys the way the platform would, and reading objects, fields and log lines.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/engine.h"

namespace sundral::test {

struct HarnessOptions {
    uint64_t seed = 12345;
    float frameTime = 1.0f / 60.0f;
    Screen screen{480, 800};
    // a fresh temporary data folder unless set
    std::filesystem::path dataDir;
    bool echoLog = false;
    // asset folders; empty: the source tree's assets/ then the build tree's (generated sounds)
    std::vector<std::filesystem::path> assetRoots;
};

class SceneHarness {
public:
    explicit SceneHarness(HarnessOptions options = {});
    ~SceneHarness();
    SceneHarness(const SceneHarness&) = delete;
    SceneHarness& operator=(const SceneHarness&) = delete;

    Engine& engine() { return *engine_; }
    Log& log() { return engine_->log; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // Registers a builder under `name` and loads it at once.
    void LoadScene(const std::string& name, SceneRegistry::Builder builder);
    // Loads a scene already registered in the engine.
    bool LoadScene(const std::string& name);

    // Runs `frames` frames of the fixed frame time.
    void Step(int frames = 1);
    // Runs frames until `seconds` of game time have passed.
    void StepSeconds(double seconds);
    // Runs frames until the predicate holds; false if it did not within `maxFrames`.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 100000);

    // Pointer at a screen point (pixels, origin bottom-left); takes effect on the next Step.
    void PressAt(Vec2 screenPoint);
    void ReleaseAt(Vec2 screenPoint);
    // Press, one frame, release, one frame.
    void ClickAt(Vec2 screenPoint);
    // A point in the 480 x 800 GUI space (origin top-left), converted to screen pixels.
    static Vec2 GuiToScreen(Vec2 gui, const Screen& screen);
    void ClickGui(Vec2 guiPoint);
    void PressKey(Key key);
    void TypeText(std::string_view text);

    GameObject* Find(std::string_view name) { return engine_->Find(name); }
    template <class T>
    T* FindBehaviour(std::string_view objectName) {
        GameObject* o = engine_->Find(objectName);
        return o ? o->GetComponent<T>() : nullptr;
    }

private:
    HarnessOptions options_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    std::unique_ptr<Engine> engine_;
};

}  // namespace sundral::test
