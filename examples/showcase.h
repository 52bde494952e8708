// The engine showcase: one scene that uses every rendering, GUI, UI and audio component, so each
// can be seen working (and a screenshot compared) before any game scene exists.
#pragma once

#include <memory>
#include <string>

#include "core/audio.h"
#include "core/behaviour.h"
#include "core/material.h"

namespace sundral {

class Scene;
class Light;
class ParticleSystem;
class TextMesh;
class UIImage;
class UIText;
class Camera;

// Drives the showcase: spins the cube and the card, pulses the light, and draws the
// immediate-mode panel (spin button, slider, name field).
class Showcase final : public Behaviour {
public:
    Ref<GameObject> cube;
    Ref<GameObject> card;
    Ref<Light> glow;
    Ref<ParticleSystem> burst;
    Ref<ParticleSystem> explosion;
    Ref<TextMesh> greeting;
    Ref<UIImage> fillBar;
    Ref<UIText> balanceText;
    Ref<AudioSource> clickSound;
    Ref<Camera> mainCamera;
    std::shared_ptr<AudioClip> coinClip;
    std::shared_ptr<Texture> spinPicture;

    // what the panel shows and edits
    int spins = 0;
    float lightLevel = 0.8f;
    std::string playerName = "Player";
    // degrees per second
    float cubeSpeed = 50;

    void Spin();
    void SetTheme(int theme);

    void Update(float deltaTime) override;
    void OnGUI() override;
    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "Showcase"; }

private:
    // the first explosion goes off 1.5 s in
    float explosionTimer_ = 1.0f;
};

void BuildShowcase(Scene& scene);

}  // namespace sundral
