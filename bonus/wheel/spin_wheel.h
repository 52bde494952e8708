// The wheel of fortune: the sixteen chunks laid out round the wheel, the skins, the light show,
// the spin along the easing curve, the prize of the chunk under the pointer and the winner's
// blink. One per scene ("demo"), found on first use.
//
// Sources: spin_wheel.cpp (set-up, themes, spin, prize, blink, clicks), light_show.cpp (the
// light show's sequences).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "bonus/wheel/wheel_setup.h"
#include "core/behaviour.h"

namespace sundral {

class AudioSource;
class ChunkSlice;
class GameObject;
class SpriteRenderer;
class UIButton;
class UIDropdown;
class UIManager;
class UIText;
struct AudioClip;
struct Sprite;

class SpinWheel : public Behaviour {
public:
    // ---- Scene references ---------------------------------------------------------------------
    Ref<UIDropdown> dropDown;
    Ref<SpriteRenderer> circleBorderSpRend;
    Ref<SpriteRenderer> arrowBgSpRend;
    std::shared_ptr<AudioClip> pointHitSound;
    // the jingle played when a spin has ended
    Ref<AudioSource> prizeAudio;
    Ref<UIButton> buttoncollect;
    // the prize display, hidden until a spin ends
    Ref<GameObject> scoreimage;
    Ref<GameObject> scoretext;
    // shown before the first spin
    Ref<GameObject> starttext;
    // parent of the sixteen chunks
    Ref<GameObject> chunksParent;
    // elapsed fraction of the spin in, fraction of the turn out
    EaseCurve spinCurve = SpinWheelSetup::DefaultSpinCurve();

    // ---- Sprites ------------------------------------------------------------------------------
    // element 0 normal (from the theme), element 1 lit (fixed)
    std::array<std::shared_ptr<Sprite>, 2> chunkSp;
    // element 0 dot off (from the theme), element 1 dot lit (fixed)
    std::array<std::shared_ptr<Sprite>, 2> pointSp;
    std::shared_ptr<Sprite> circleBorderSp;
    std::shared_ptr<Sprite> arrowBgSp;

    // ---- State --------------------------------------------------------------------------------
    bool spinning = false;
    // degrees per chunk
    float anglePerItem = 0;
    // 1 or 2: a spin lasts randomTime × 5 s and turns randomTime × speed full turns and more
    int randomTime = 1;
    // counts down every frame; the winner's blink toggles when it reaches 0
    float timer = 1;
    // seconds between two toggles of the winner's blink
    float vracanjetajmera = 0.5f;
    // true until the first spin of the visit has ended
    bool spinend = true;
    // the five click channels
    std::vector<Ref<AudioSource>> audSource;
    std::vector<Ref<ChunkSlice>> chunkSlices;

    static constexpr int kClickChannels = 5;
    static constexpr float kSecondsPerTime = 5;

    // The chunk under the pointer, 0 ... prizes − 1.
    int SelectedReward() const { return _selectReward; }
    void SetSelectedReward(int value);

    // The scene's wheel, or nullptr.
    static SpinWheel* Find(Engine& engine);

    // ---- Hooks --------------------------------------------------------------------------------
    void Start() override;
    void Update(float deltaTime) override;

    // ---- Operations ---------------------------------------------------------------------------
    void StartSpin();
    Sequence SpinTheWheel(float time, float maxAngle);
    void RewardPlayer();
    void Collectbutton();
    void SetupWheel();
    void SetWheelTheme(int index);
    void OnThemeChanged(int themeID);
    void WheelAnimation(bool playAnim);
    Sequence PlayLoopRoutine(std::shared_ptr<Sprite> sp1, std::shared_ptr<Sprite> sp2);
    Sequence PlayChunkPatternRoutine(int index);
    Sequence PlayChunkPatternRoutineBack(int index);
    void PlayHitClip();
    void HitStart(SpriteRenderer& sp);
    void HitEnd(SpriteRenderer& sp);

    // The wheel's turn about the viewer axis, degrees.
    float Angle() const;
    void SetAngle(float degrees);
    UIManager* Manager();
    const SpinWheelSetup& Setup();

    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "SpinWheel"; }

private:
    ChunkSlice* Chunk(int index) const;

    int _selectReward = 0;
    Ref<UIManager> manager_;
};

}  // namespace sundral
