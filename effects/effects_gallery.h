// The scene "EffectsGallery": every scene effect at work beside its name — two strobes, a spot
// and a point light with their tuning sliders (Tab picks which one the sliders tune), a row of
// random looks, pick-ups with a walker moved by the arrow keys and a rock they ignore, a burst
// that removes itself, timed destructors with and without detached children, a label lifted
// over a plaque, and a pulse hidden by its clip's end event.
#pragma once

#include <string_view>

#include "core/behaviour.h"

namespace sundral {

class Scene;

// The walker: moved by the arrow keys at `speed` units a second, chimes on touching a pick-up.
class GalleryWalker : public Behaviour {
public:
    float speed = 2.5f;
    void Update(float deltaTime) override;
    void OnTriggerEnter2D(Collider2D& other) override;
    std::string_view ClassName() const override { return "GalleryWalker"; }
};

// The gallery's own script: brings spent exhibits back so each effect can be watched again, and
// switches the sliders between the two lights with Tab.
class GalleryDirector : public Behaviour {
public:
    // seconds between new bursts, new timed destructors, and replays of the pulse
    float burstEvery = 2;
    float destructorEvery = 3;
    float pulseEvery = 2;

    void Start() override;
    void Update(float deltaTime) override;
    std::string_view ClassName() const override { return "GalleryDirector"; }

    // The sliders tune the spot light (true) or the point light.
    bool tuningSpot = true;

private:
    Sequence Bursts();
    Sequence Destructors();
    Sequence Pulses();
};

void BuildEffectsGallery(Scene& scene);

}  // namespace sundral
