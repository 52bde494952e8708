// The dice scene's controller: one tap inside the play area throws two dice, the pip sum times
// 1000 is shown once both rest, and Back() carries it to the slot machine.
#pragma once

#include <string>
#include <string_view>

#include "core/behaviour.h"
#include "core/gui_style.h"
#include "profile/carriers.h"

namespace sundral {

class AudioSource;
class UIText;

// the material name the dice are thrown with (its file: sprites/dice/Materials/d6/d6-red-dots.json)
inline constexpr std::string_view kDieMaterialName = "d6-red-dots";

class AppDemo : public Behaviour {
public:
    // material name of the dice
    std::string DieType{kDieMaterialName};
    // screen pixels, origin top-left: where a tap throws
    Rect GameAreaRect;
    // has the style "startBtn"
    GUISkin skin;
    Ref<GameObject> endText;
    Ref<GameObject> startText;
    Ref<GameObject> TapHereText;
    Ref<UIText> scoreText;
    Ref<AudioSource> WinAudio;
    Ref<AudioSource> RollAudio;

    // the one roll of this visit has been thrown
    bool diceRolledFlag = false;
    // the end-of-roll sound is still due
    bool canPlayWinAudio = false;
    std::unique_ptr<MemoryScore> memoryScore;
    static constexpr float native_width = 480;
    static constexpr float native_height = 800;
    Ref<GameObject> spawnPoint;

    AppDemo();
    ~AppDemo() override;

    void Awake() override;
    void Start() override;
    void Update(float deltaTime) override;
    void OnGUI() override;

    Vec3 Force();
    void UpdateRoll();
    static bool PointInRect(Vec2 p, Rect r);
    Vec2 GuiMousePosition();
    void Back();

    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "AppDemo"; }
};

// gravity while the dice scene runs, and the one it puts back when it leaves
inline constexpr Vec3 kDiceGravity{0, -60, 0};
inline constexpr Vec3 kNormalGravity{0, -9.81f, 0};

}  // namespace sundral
