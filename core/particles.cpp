// Particle emission and motion.
#include "core/particles.h"

#include <algorithm>
#include <cmath>

namespace sundral {

void ParticleSystem::Start() {
    if (settings.playOnAwake && !playing_) Play();
}

// A call while already playing changes nothing. Otherwise the clock, the fractional carry and the
// burst index restart together, and particles left from an earlier run stay alive.
void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
    nextBurst_ = 0;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

// Works whether or not the system is playing; a zero or negative count spawns nothing.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return settings.worldSpace ? p.position : transform().TransformPoint(p.position);
}

void ParticleSystem::Spawn() {
    // At the cap a new particle is dropped, not put off until there is room.
    if (particles_.size() >= settings.maxParticles) return;
    const ParticleSettings& s = settings;
    Particle p;
    Vec3 dir = s.shapeDirection.Normalized();
    Vec3 offset;
    switch (s.shape) {
        case EmitterShape::Point: break;
        case EmitterShape::Cone: {
            // a random direction within the cone around `dir`, in the plane of the screen
            float a = rng_.Range(-s.shapeAngle, s.shapeAngle) * kDegToRad;
            // A plain 2D rotation that leaves z alone: (0, 1) turned by 25 degrees becomes about
            // (-0.42, 0.91).
            dir = {dir.x * std::cos(a) - dir.y * std::sin(a), dir.x * std::sin(a) + dir.y * std::cos(a), dir.z};
            offset = Vec3{rng_.Range(-1.0f, 1.0f), 0, 0} * s.shapeRadius;
            break;
        }
        case EmitterShape::Sphere: {
            float a = rng_.Range(0.0f, 2 * kPi);
            dir = {std::cos(a), std::sin(a), 0};
            offset = dir * (s.shapeRadius * rng_.Value());
            break;
        }
        case EmitterShape::Box:
            offset = {rng_.Range(-0.5f, 0.5f) * s.boxSize.x, rng_.Range(-0.5f, 0.5f) * s.boxSize.y,
                      rng_.Range(-0.5f, 0.5f) * s.boxSize.z};
            break;
    }
    Vec3 velocity = dir * rng_.Range(s.startSpeed.min, s.startSpeed.max);
    if (s.worldSpace) {
        // World-space particles take the emitter's pose once, here at birth; local ones go through
        // WorldPosition instead.
        p.position = transform().TransformPoint(offset);
        p.velocity = transform().TransformDirection(velocity);
    } else {
        p.position = offset;
        p.velocity = velocity;
    }
    // The floor keeps the age / lifetime division in ColorAt and SizeAt away from a zero divisor.
    p.lifetime = std::max(0.01f, rng_.Range(s.startLifetime.min, s.startLifetime.max));
    p.size = rng_.Range(s.startSize.min, s.startSize.max);
    p.rotation = rng_.Range(0.0f, 360.0f);
    p.angularSpeed = rng_.Range(s.angularSpeed.min, s.angularSpeed.max);
    p.color = s.startColor;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    const ParticleSettings& s = settings;
    Vec3 gravity{0, -9.81f * s.gravityModifier, 0};
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularSpeed * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // Motion and expiry come before this test, so particles of a stopped system still finish their
    // lives.
    if (!playing_) return;

    cycleTime_ += dt;
    if (s.emissionEnabled) {
        // The fraction carries over: at rate 10 and dt 0.25 the sum 2.5 spawns 2 and keeps 0.5, so
        // the next step reaches 3.
        emitCarry_ += s.rateOverTime * dt;
        int n = int(emitCarry_);
        emitCarry_ -= float(n);
        Emit(n);
        // Bursts must be sorted by time, since the scan stops at the first one that is not yet
        // due.
        while (nextBurst_ < s.bursts.size() && s.bursts[nextBurst_].time <= cycleTime_) {
            Emit(s.bursts[nextBurst_].count);
            ++nextBurst_;
        }
    }
    if (cycleTime_ >= s.duration) {
        if (s.loop) {
            // fmod keeps the overshoot, so 5.25 in a 5 second cycle goes on from 0.25. The floor
            // avoids a zero divisor.
            cycleTime_ = std::fmod(cycleTime_, std::max(s.duration, 1e-3f));
            nextBurst_ = 0;
        } else {
            playing_ = false;
        }
    }
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    float t = Clamp01(p.age / p.lifetime);
    return Color::Lerp(p.color, p.color * settings.endColor, t);
}

float ParticleSystem::SizeAt(const Particle& p) const {
    float t = Clamp01(p.age / p.lifetime);
    return p.size * Lerp(1.0f, settings.endSizeFactor, t);
}

void ParticleSystem::Update(float deltaTime) { Simulate(deltaTime); }

}  // namespace sundral
