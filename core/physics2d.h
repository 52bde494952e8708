// 2D physics components (rigid bodies, box and circle colliders, triggers) and the per-scene world
// that simulates them. Box2D sits behind core/physics2d.cpp; world units are the game's units.
//
// A collider joins its scene's world (made on the first collider) when it goes live and leaves it
// when its object is hidden, it is disabled or destroyed. A collider without a Rigidbody2D on its
// object is static. Settings are public fields, read by the world before every step and query.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/object.h"
#include "core/scene.h"

namespace sundral {

class Physics2DWorld;
class Collider2D;
class Rigidbody2D;
struct Physics2DBody;
class StateHash;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

// A body the world moves: dynamic ones under gravity and contacts, kinematic ones by their
// velocity (or their transform), static ones never. Goes on the same object as its colliders.
class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    // multiplies the world's gravity for this body
    float gravityScale = 1;
    bool freezeRotation = false;
    // the colliders' densities are scaled so the body weighs this much; <= 0 keeps area-based mass
    float mass = 1;
    // linear and angular damping, 1/s
    float drag = 0;
    float angularDrag = 0.05f;
    // Continuous collision against other dynamic bodies too (Box2D's "bullet"): a fast body that
    // would cross another within one step stops at it instead. Static bodies are always
    // continuous.
    bool continuousCollision = false;
    // Kinematic bodies only: also report solid contacts (without any push) with static and other
    // kinematic bodies. Triggers touching a kinematic body are always reported.
    bool useFullKinematicContacts = false;

    Vec2 velocity() const;
    // A non-finite velocity is logged and ignored.
    void SetVelocity(Vec2 v);
    // degrees per second, counter-clockwise
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // Force: applied over the next step. Impulse: changes the velocity at once.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    // True while the body takes part in the simulation (its object live, in a world).
    bool IsSimulated() const { return body_ != nullptr; }
    bool IsSleeping() const;
    void WakeUp();

    // the body's pose and velocities as the physics engine holds them, or the kept ones
    void HashState(StateHash& hash) const;

    void OnActivated() override;
    void OnDeactivated() override;
    ~Rigidbody2D() override;

private:
    friend class Physics2DWorld;
    Physics2DWorld* world_ = nullptr;
    Physics2DBody* body_ = nullptr;
    // velocity kept while the body is out of the world (hidden, or not yet made)
    Vec2 velocity_;
    float angularVelocity_ = 0;
    Vec2 pendingForce_;
};

// A collider's shape in its object's frame, with the object's scale applied.
struct Shape2D {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    Vec2 center;
    Vec2 halfExtents;
    float radius = 0;
    bool operator==(const Shape2D&) const = default;
};

class Collider2D : public Component {
public:
    // a trigger reports overlaps (OnTriggerEnter2D / Exit) and pushes nothing
    bool isTrigger = false;
    // shape centre in the object's local units
    Vec2 offset;
    float friction = 0.4f;
    // Bounciness 0..1. Box2D mixes it as the larger of both colliders.
    float restitution = 0;
    // Impact speed below which contacts do not bounce; Box2D mixes it as the smaller of both
    // colliders, so fast bodies (gravity scale 15) need it raised on both sides to settle.
    float restitutionThreshold = 1;
    float density = 1;

    struct Bounds {
        Vec2 center;
        Vec2 size;
    };
    // World-space box around the shape as the transform has it now.
    Bounds bounds() const;
    // Whether a world point lies inside the shape as the transform has it now.
    bool OverlapPoint(Vec2 worldPoint) const;
    Rigidbody2D* attachedRigidbody() const;
    // identity of this collider for the run (never reused)
    uint32_t serial() const { return serial_; }
    // The shape with the object's scale; empty when the collider's size is unusable.
    virtual std::optional<Shape2D> LocalShape() const = 0;

    void OnActivated() override;
    void OnDeactivated() override;
    ~Collider2D() override;

protected:
    Collider2D();

private:
    friend class Physics2DWorld;
    Physics2DWorld* world_ = nullptr;
    Physics2DBody* body_ = nullptr;
    uint32_t serial_;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    std::optional<Shape2D> LocalShape() const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    std::optional<Shape2D> LocalShape() const override;
};

struct ContactPoint2D {
    Vec2 point;
    // points away from the other collider, towards the receiver
    Vec2 normal;
};

// What a receiver is told about a contact. Refs read empty once their target is destroyed.
struct Collision2D {
    // the other side
    Ref<Collider2D> collider;
    Ref<GameObject> gameObject;
    Ref<Rigidbody2D> rigidbody;
    // the receiver's own collider
    Ref<Collider2D> thisCollider;
    // where the shapes touched when the contact began; empty on exit
    std::vector<ContactPoint2D> contacts;
    // the other body's velocity minus the receiver's: just before the contact began (enter), or
    // at the step that ended it (exit)
    Vec2 relativeVelocity;
};

// The 2D world of one scene. Each fixed step, in order:
//   1. Sync: transforms moved by game code are pushed to their bodies (static and kinematic ones
//      follow; dynamic ones are teleported), changed fields and shapes are applied;
//   2. the Box2D step;
//   3. dynamic and kinematic bodies write their pose back to their transforms;
//   4. touching pairs are compared with the previous step; exits then enters are delivered to the
//      behaviours of both objects (first the collider found first by Box2D, then the other).
// Exits for a pair whose partner was switched off (hidden, disabled) reach the side still live, at
// the next step. Exits for a pair whose partner was destroyed are dropped: there is no collider
// left to report. A switched-off or destroyed side hears nothing.
class Physics2DWorld final : public SceneSystem {
public:
    explicit Physics2DWorld(Scene& scene);
    ~Physics2DWorld() override;
    Physics2DWorld(const Physics2DWorld&) = delete;
    Physics2DWorld& operator=(const Physics2DWorld&) = delete;

    Vec2 gravity() const;
    void SetGravity(Vec2 g);
    int velocityIterations = 8;
    int positionIterations = 3;
    // whether pointer presses land on trigger colliders too
    bool pickIncludesTriggers = true;

    void FixedStep(float dt) override;
    // The collider under the screen point: the main camera's ray meets the plane z = object z.
    Pick PickAt(Vec2 screenPoint) override;
    // The first collider containing the world point (the most recently made one on overlaps).
    Collider2D* OverlapPoint(Vec2 worldPoint, bool includeTriggers = true);
    // Brings the bodies up to date with transforms and fields (step 1 above); queries call it.
    void Sync();

    Scene& scene() const { return *scene_; }
    size_t BodyCount() const;
    // pairs touching after the last step
    size_t TouchingPairCount() const;

    // Box2D's side of the world; defined in physics2d.cpp.
    struct Impl;

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    void Add(Rigidbody2D& rb);
    void Remove(Rigidbody2D& rb);
    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    void WriteBack();
    void CollectTouching();

    Scene* scene_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sundral
