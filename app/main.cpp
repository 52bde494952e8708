// The game program: a headless run of the default scene until the window backend exists.
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "core/engine.h"

namespace {

using namespace sundral;

// A small default scene: one object that logs its first frame.
class Hello final : public Behaviour {
public:
    void Start() override { log().Info("Sundral Slots is running"); }
    std::string_view ClassName() const override { return "Hello"; }
};

void BuildDefault(Scene& scene) { scene.CreateObject("Hello").AddComponent<Hello>(); }

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Sundral Slots"};
    std::string sceneName = "Default";
    int frames = 60;
    app.add_option("--scene", sceneName, "scene to start in");
    app.add_option("--frames", frames, "frames to run");
    CLI11_PARSE(app, argc, argv);

    Engine engine;
    engine.scenes.Register("Default", BuildDefault);
    if (!engine.LoadSceneNow(sceneName)) return 1;
    for (int i = 0; i < frames && !engine.IsQuitRequested(); ++i) engine.Step(1.0f / 60.0f, false);
    engine.Shutdown();
    return 0;
}
