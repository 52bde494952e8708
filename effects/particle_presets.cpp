// The game's three particle looks, tuned for the slot scenes' world units.
#include "effects/particle_presets.h"

namespace sundral::presets {

// Each function fills a fresh ParticleSettings and returns it by value, so a caller can change
// fields for its own emitter, as the gallery does with the burst, without affecting others; fields
// not set here keep their defaults. The shower loops at a steady rate, about 48 to 66 coins at a
// time (30 a second living 1.6 to 2.2 s), while the other two emit only through their burst lists
// and end.
ParticleSettings CoinShower() {
    ParticleSettings s;
    s.duration = 2;
    s.loop = true;
    s.startLifetime = {1.6f, 2.2f};
    s.startSpeed = {0.2f, 1.0f};
    s.startSize = {0.35f, 0.5f};
    s.angularSpeed = {-240, 240};
    s.startColor = {1, 0.85f, 0.25f, 1};
    s.endColor = {1, 1, 1, 0.6f};
    s.gravityModifier = 0.35f;
    s.rateOverTime = 30;
    s.shape = EmitterShape::Box;
    s.boxSize = {5, 0.2f, 0};
    s.shapeDirection = {0, -1, 0};
    return s;
}

ParticleSettings Burst() {
    ParticleSettings s;
    s.duration = 1;
    s.loop = false;
    s.startLifetime = {0.5f, 0.9f};
    s.startSpeed = {2, 4};
    s.startSize = {0.12f, 0.25f};
    s.startColor = {0.6f, 0.9f, 1, 1};
    s.endColor = {1, 1, 1, 0};
    s.endSizeFactor = 0.3f;
    s.rateOverTime = 0;
    s.bursts = {{0, 40}};
    s.shape = EmitterShape::Sphere;
    s.shapeRadius = 0.05f;
    return s;
}

ParticleSettings Explosion() {
    ParticleSettings s;
    s.duration = 1;
    s.loop = false;
    s.startLifetime = {0.4f, 0.9f};
    s.startSpeed = {1.5f, 3.5f};
    s.startSize = {0.1f, 0.25f};
    s.startColor = {1, 0.65f, 0.15f, 1};
    s.endColor = {0.3f, 0.3f, 0.3f, 0};
    s.endSizeFactor = 1.6f;
    s.gravityModifier = 0.2f;
    s.rateOverTime = 0;
    // Sixty sparks at once and 25 more 0.05 s later, 85 in all.
    s.bursts = {{0, 60}, {0.05f, 25}};
    s.shape = EmitterShape::Sphere;
    s.shapeRadius = 0.2f;
    return s;
}

}  // namespace sundral::presets
