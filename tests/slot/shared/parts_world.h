// A small scene for the shared machine parts: a camera with a probe machine that records the
// operations its buttons and displays call, three buttons with 3D colliders and four displays.
#pragma once

#include <string>
#include <vector>

#include "core/behaviour.h"
#include "core/camera.h"
#include "core/physics3d.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "slot/shared/scene_records.h"
#include "tests/support/scene_harness.h"

namespace sundral::test {

// Records the button operations it is called by, and answers the four display operations.
class ProbeMachine : public Behaviour {
public:
    // Names in the order of the calls, repeats included, so a test can check both what was called
    // and how often. Nothing here clears the list.
    std::vector<std::string> calls;
    int lineCount = 20;
    float betPerLine = 0.5f;
    float totalPayout = 0;

    // The count is part of the text so that a test can see a live value; the other three
    // operations write a fixed word that only tells which one ran.
    void UpdateLineCount(TextMesh& text) { text.text = "lines " + std::to_string(lineCount); }
    void UpdateBetAmount(TextMesh& text) { text.text = "bet"; }
    void UpdateTotalBet(TextMesh& text) { text.text = "total"; }
    void UpdateTotalWin(TextMesh& text) { text.text = "win"; }
    void IncreaseBet() { calls.push_back("IncreaseBet"); }
    void Lobby() { calls.push_back("Lobby"); }

    // Makes the button operations callable by name, on top of those of the base class. The table
    // is built once and shared by all probes, so the returned pointer stays valid. A new button
    // operation needs an entry here as well as its method; Spin has none because the tests pass it
    // as a callback.
    const CallTable* Calls() const override {
        static const CallTable table = CallTable::Of<ProbeMachine>(
            {{"IncreaseBet", &ProbeMachine::IncreaseBet}, {"Lobby", &ProbeMachine::Lobby}}, Behaviour::Calls());
        return &table;
    }
    std::string_view ClassName() const override { return "ProbeMachine"; }
};

// Loads the scene and runs one frame, so a test starts with objects that have already been through
// an update. Object names are the contract with the tests, which look everything up by name.
class PartsWorld {
public:
    PartsWorld() {
        h.LoadScene("parts", [](Scene& s) {
            GameObject& cam = s.CreateObject("Camera");
            cam.tag = "MainCamera";
            // Set back along z so that the buttons and displays near z = 0 lie in front of the
            // camera.
            cam.transform.localPosition = {0, 0, -10};
            cam.AddComponent<Camera>().aspect = 0.6f;
            cam.AddComponent<ProbeMachine>();
            auto button = [&](const char* name, float x) {
                GameObject& b = s.CreateObject(name);
                // Buttons stand two units apart and their colliders are one unit wide, so a press
                // on the centre of one cannot reach its neighbour.
                b.transform.localPosition = {x, -3, 0};
                b.AddComponent<SpriteRenderer>();
                b.AddComponent<BoxCollider>().size = {1, 1, 0.2f};
            };
            button("SpinButton", -2);
            button("BetButton", 0);
            button("LobbyButton", 2);
            for (const char* name : {"Lines", "Bet", "TotalBet", "Win"}) s.CreateObject(name).AddComponent<TextMesh>();
        });
        h.Step();
    }

    // Dereferenced without a check: the probe and the camera both sit on the object named Camera,
    // and renaming it would break every test that uses this scene.
    ProbeMachine& probe() { return *h.FindBehaviour<ProbeMachine>("Camera"); }
    Camera& camera() { return *h.FindBehaviour<Camera>("Camera"); }
    // Gives the point at which a press hits the object's centre; the depth is dropped. The object
    // must exist.
    Vec2 ScreenPoint(const char* object) {
        const Vec3 p = camera().WorldToScreenPoint(h.Find(object)->transform.position());
        return {p.x, p.y};
    }

    // Owns the scene, so references from probe() and camera() must not be used after this object
    // is gone.
    SceneHarness h;
};

}  // namespace sundral::test
