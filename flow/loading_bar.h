// `LobbyX`, the loading bar of the entry scene "TessaroDemo": once the run's consent step is over
// (ConsentState::windowClosed) it fills at `speed` units a second (never below 50, so it is full
// within two seconds) and then loads the main slot machine.
#pragma once

#include <string_view>

#include "core/behaviour.h"

namespace sundral {

class UIImage;

class LobbyX : public Behaviour {
public:
    // the slowest the bar may fill, progress units a second
    static constexpr float kMinimumSpeed = 50;
    // progress of a full bar
    static constexpr float kFull = 100;

    // progress, 0 to 100; starts at 0 on every load of the scene
    float currentAmount = 0;
    // the filled image that shows the progress (its fill fraction)
    Ref<UIImage> LoadingBar;
    // progress units a second
    float speed = kMinimumSpeed;

    void Awake() override;
    // Raises `speed` to the minimum.
    void Start() override;
    // Nothing until the consent step is over; then advances the bar while it is not full, else
    // loads "Plumtide" (every frame until the scene changes); then shows currentAmount / 100,
    // kept within 0 … 1.
    void Update(float deltaTime) override;
    virtual void LodingScreen();

    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "LobbyX"; }
};

}  // namespace sundral
