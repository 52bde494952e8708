// 3D physics components (rigid bodies, box and convex mesh colliders, triggers), ray casts, and the
// per-scene world that simulates them. Bullet sits behind core/physics3d.cpp.
//
// Same life as in 2D: a collider joins its scene's world (made on the first collider) when it goes
// live and leaves it when hidden, disabled or destroyed; a collider on an object without a
// Rigidbody is static and follows its transform. All colliders of an object make one body.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/camera.h"
#include "core/object.h"
#include "core/scene.h"

namespace sundral {

class Physics3DWorld;
class Collider;
class Rigidbody;
struct Physics3DBody;
class StateHash;

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

class Rigidbody : public Component {
public:
    float mass = 1;
    // Bullet damping: the fraction of speed lost per second (0..1)
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    // moved only by its transform; pushes dynamic bodies, is pushed by nothing
    bool isKinematic = false;
    // The body falls asleep once its speeds stay below these for 2 s (units/s, rad/s).
    float sleepLinearThreshold = 0.8f;
    float sleepAngularThreshold = 1.0f;
    // rad/s; spin above it (a die's torque impulse) is cut back before each step, as the game expects
    float maxAngularVelocity = 7;

    Vec3 velocity() const;
    // Non-finite values are logged and ignored, here and below.
    void SetVelocity(Vec3 v);
    // radians per second about each world axis
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 v);
    // Force / Acceleration act over the next step; Impulse / VelocityChange act at once.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();
    bool IsSimulated() const { return body_ != nullptr; }

    // the body's pose and velocities as the physics engine holds them, or the kept ones
    void HashState(StateHash& hash) const;

    void OnActivated() override;
    void OnDeactivated() override;
    ~Rigidbody() override;

private:
    friend class Physics3DWorld;
    Physics3DWorld* world_ = nullptr;
    Physics3DBody* body_ = nullptr;
    // kept while the body is out of the world (hidden, or not made yet) and applied when it enters
    Vec3 velocity_;
    Vec3 angularVelocity_;
    Vec3 pendingForce_;
    Vec3 pendingTorque_;
    Vec3 pendingTorqueImpulse_;
};

// A collider's shape in its object's frame (rotation not applied), with the object's scale.
struct ColliderShape {
    enum class Kind { Box, ConvexHull };
    Kind kind = Kind::Box;
    Vec3 center;
    Vec3 halfExtents;
    std::vector<Vec3> points;
    bool operator==(const ColliderShape&) const = default;
};

struct RaycastHit {
    Ref<Collider> collider;
    Ref<GameObject> gameObject;
    // empty for a static collider
    Ref<Rigidbody> rigidbody;
    Vec3 point;
    // unit surface normal at the hit, facing the ray
    Vec3 normal;
    // from the ray's origin
    float distance = 0;
};

class Collider : public Component {
public:
    // a trigger reports overlaps (OnTriggerEnter / Exit) and pushes nothing
    bool isTrigger = false;
    // Bullet multiplies the friction and the bounciness of the two bodies in contact.
    float friction = 0.6f;
    float bounciness = 0;

    struct Bounds {
        Vec3 center;
        Vec3 size;
    };
    // World-space box around the shape as the transform has it now.
    Bounds bounds() const;
    Rigidbody* attachedRigidbody() const;
    // The nearest hit of the ray on this collider alone within `maxDistance`; empty when it
    // misses or the collider is not live.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const;
    uint32_t serial() const { return serial_; }
    // The shape with the object's scale; empty when unusable (zero or non-finite size, no points).
    virtual std::optional<ColliderShape> LocalShape() const = 0;

    void OnActivated() override;
    void OnDeactivated() override;
    ~Collider() override;

protected:
    Collider();

private:
    friend class Physics3DWorld;
    Physics3DWorld* world_ = nullptr;
    Physics3DBody* body_ = nullptr;
    uint32_t serial_;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
    Vec3 center;
    std::optional<ColliderShape> LocalShape() const override;
};

// The convex hull of a vertex list in the object's local units. Only convex hulls are simulated;
// a concave mesh (convex = false) is logged once and treated as its hull.
class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;
    bool convex = true;
    std::optional<ColliderShape> LocalShape() const override;
};

struct ContactPoint {
    Vec3 point;
    // points away from the other collider, towards the receiver
    Vec3 normal;
    // negative while the shapes overlap
    float separation = 0;
};

// What a receiver is told about a contact. Refs read empty once their target is destroyed.
struct Collision {
    Ref<Collider> collider;
    Ref<GameObject> gameObject;
    Ref<Rigidbody> rigidbody;
    Ref<Collider> thisCollider;
    // where the shapes touched when the contact began; empty on exit
    std::vector<ContactPoint> contacts;
    // the other body's velocity minus the receiver's, before the step (enter) or after it (exit)
    Vec3 relativeVelocity;
};

// The 3D world of one scene. Each fixed step: sync (transforms moved by game code are pushed to
// their bodies, changed fields and shapes applied, the engine-wide gravity taken), the Bullet step,
// dynamic bodies write their pose back, then exits and enters are delivered to both objects' live
// behaviours. Switched-off and destroyed partners are handled as in Physics2DWorld: the live side
// hears the exit of a switched-off partner at the next step; a destroyed partner's exits are dropped.
// Triggers touching a kinematic body are reported; solid pairs of two non-dynamic bodies are not.
class Physics3DWorld final : public SceneSystem {
public:
    explicit Physics3DWorld(Scene& scene);
    ~Physics3DWorld() override;
    Physics3DWorld(const Physics3DWorld&) = delete;
    Physics3DWorld& operator=(const Physics3DWorld&) = delete;

    // whether pointer presses land on trigger colliders too
    bool pickIncludesTriggers = true;
    int solverIterations = 10;

    void FixedStep(float dt) override;
    // The nearest collider along the main camera's ray through the screen point, within its far plane.
    Pick PickAt(Vec2 screenPoint) override;
    // The nearest hit within `maxDistance` among live colliders; triggers only when asked.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, bool includeTriggers = false);
    // Brings bodies up to date with transforms, fields and shapes (every step starts with it).
    void Sync();
    // Ray casts and picks take only moved poses and new or switched bodies: a collider's size or
    // flags changed since the last step apply from the next step on.
    enum class SyncScope { Everything, Poses };
    void Sync(SyncScope scope);

    Scene& scene() const { return *scene_; }
    size_t BodyCount() const;
    size_t TouchingPairCount() const;

    // Bullet's side of the world; defined in physics3d.cpp.
    struct Impl;

private:
    friend class Rigidbody;
    friend class Collider;
    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);
    void Add(Collider& collider);
    void Remove(Collider& collider);
    Physics3DBody& RecordFor(GameObject& object);
    void DropIfEmpty(Physics3DBody& rec);
    void Rebuild(Physics3DBody& rec);
    void SyncPose(Physics3DBody& rec);
    void WriteBack();
    void CollectTouching();

    Scene* scene_;
    std::unique_ptr<Impl> impl_;
};

// Engine-wide 3D physics settings. Gravity outlives scene loads, as the game expects of a global
// gravity: a scene that changes it puts it back when it leaves.
class Physics {
public:
    explicit Physics(Engine&) {}
    Vec3 gravity{0, -9.81f, 0};

    static Physics& Of(Engine& engine);
    // The nearest hit in the current scene's 3D world; empty when the scene has no 3D collider.
    static std::optional<RaycastHit> Raycast(Engine& engine, const Ray& ray, float maxDistance,
                                             bool includeTriggers = false);
};

}  // namespace sundral
