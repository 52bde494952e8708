// The particle emitter: spawns particles over time and in bursts from a shape, moves them under
// gravity and fades them out. Simulated in its own Update; drawn as tinted quads.
#pragma once

#include <memory>
#include <vector>

#include "core/behaviour.h"
#include "core/material.h"
#include "core/random.h"
#include "core/renderer.h"

namespace sundral {

struct Sprite;

struct FloatRange {
    float min = 0, max = 0;
};

struct ParticleBurst {
    // seconds after the start of a cycle
    float time = 0;
    int count = 10;
};

enum class EmitterShape { Point, Cone, Sphere, Box };

struct ParticleSettings {
    // seconds of one cycle
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    FloatRange startLifetime{1.5f, 2.5f};
    FloatRange startSpeed{1, 3};
    FloatRange startSize{0.1f, 0.2f};
    // degrees per second
    FloatRange angularSpeed{0, 0};
    Color startColor = Color::White();
    // the colour multiplies towards this by the end of a particle's life
    Color endColor{1, 1, 1, 0};
    // the size multiplies towards this by the end of a particle's life
    float endSizeFactor = 1;
    // world gravity (0, -9.81) scaled
    float gravityModifier = 0;
    size_t maxParticles = 500;
    // particles move with the emitter when false
    bool worldSpace = true;

    bool emissionEnabled = true;
    // particles per second while emitting
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;

    EmitterShape shape = EmitterShape::Cone;
    // cone half-angle in degrees; the cone opens along the emitter's up axis
    float shapeAngle = 25;
    float shapeRadius = 0.1f;
    Vec3 boxSize{1, 1, 0};
    // direction the cone points in local space
    Vec3 shapeDirection{0, 1, 0};
};

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
    float rotation = 0;
    float angularSpeed = 0;
    Color color;
};

class ParticleSystem : public Behaviour {
public:
    ParticleSettings settings;
    // drawn on every particle; a soft dot when empty
    std::shared_ptr<Sprite> sprite;
    // one particle in this many is drawn (reduced motion draws fewer; the simulation is the same)
    int drawShare = 1;
    std::shared_ptr<Material> material;
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";

    // Starts a cycle unless one is running.
    void Play();
    // Ends emission; particles alive go on until their life ends.
    void Stop();
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && settings.emissionEnabled; }
    // Playing, or with particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Particle positions in world space (local particles moved with the emitter).
    Vec3 WorldPosition(const Particle& p) const;
    // Colour and size of a particle at its age.
    Color ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;

    // Advances the simulation; Update calls it with the frame time.
    void Simulate(float dt);

    void Start() override;
    void Update(float deltaTime) override;
    std::string_view ClassName() const override { return "ParticleSystem"; }

private:
    void Spawn();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
    size_t nextBurst_ = 0;
    // particles use their own generator, so effects never shift the game's random sequence
    Random rng_{0x5eed};
};

}  // namespace sundral
