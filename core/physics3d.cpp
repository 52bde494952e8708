// The 3D world on Bullet: one rigid body per object with colliders (static ones with zero mass),
// its shape a single collider's or a compound of several, and the per-step sync, step,
// write-back, ray casts and callback delivery.
//
// [SECTION] Body records and conversions
// [SECTION] Components
// [SECTION] World: add and remove
// [SECTION] World: sync and rebuild
// [SECTION] World: step and callbacks
// [SECTION] World: ray casts and picking
#include "core/physics3d.h"

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "core/engine.h"
#include "core/physics_contacts_internal.h"
#include "core/state_hash.h"

namespace sundral {

using physics_internal::IsFinite;

// [SECTION] Body records and conversions ----------------------------------------------------------

namespace {
// The overloads here and below are the crossing points between the engine's float vectors and
// Bullet's own types; the way back narrows to float, whatever scalar Bullet was built with.
btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
// Bullet's quaternion constructor takes w last.
btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }

// solid pairs closer than this count as touching (Bullet keeps points up to its breaking distance)
constexpr float kContactSlop = 0.02f;
// rays longer than this are cut: Bullet's float maths goes wrong with infinite ends
constexpr float kMaxRayLength = 1e6f;

// How the world treats a body: Static when its object has no Rigidbody, otherwise Kinematic or
// Dynamic by isKinematic.
enum class BodyKind { Static, Dynamic, Kinematic };

// What is remembered about a touching pair until its events are delivered. It is written once from
// side a's point of view; Deliver turns it round for b.
struct Payload3D {
    std::vector<ContactPoint> points;  // normals towards collider a
    // Velocities from before the step, since the solver has already changed the bodies' own ones
    // by the time contacts are read.
    Vec3 velocityA, velocityB;
};
}  // namespace

// Everything the world holds for one object: its components, the shapes built from them and the
// Bullet body. A record may exist without a body, from the moment a component joins until the next
// sync, so users of `body` check it first. Members are destroyed in reverse order, so the body
// goes before the compound and the child shapes it points to.
struct Physics3DBody {
    struct Slot {
        Collider* collider = nullptr;
        // The shape as last read from the collider, kept to notice changes; empty when the
        // collider is unusable.
        std::optional<ColliderShape> shape;
        // Owned here; the body or the compound only points to it, so it must outlive both.
        std::unique_ptr<btCollisionShape> built;
        // the shape's place in the body
        btTransform local = btTransform::getIdentity();
    };

    GameObject* object = nullptr;
    Rigidbody* rigidbody = nullptr;
    // In the order the colliders joined. The first one supplies the friction and restitution of
    // the whole body.
    std::vector<Slot> colliders;
    // Set only when the body needs more than one shape, or one shape away from its origin.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<btRigidBody> body;
    // collider of each compound child (or the single shape at index 0)
    std::vector<Collider*> children;
    // Asks the next sync to rebuild the body. Adding or removing a component only sets this, so
    // several changes between syncs cost one rebuild.
    bool dirty = true;
    // The kind the current body was built with, which may lag behind WantedKind until the next
    // full sync.
    BodyKind kind = BodyKind::Static;
    bool trigger = false;
    // The mass field as it stood at the last rebuild, compared in Sync to notice a change.
    float builtMass = 0;
    bool gravityOn = true;
    // The transform's pose when body and transform last agreed. A transform that differs from it
    // was moved by game code.
    Vec3 syncedPosition;
    Quat syncedRotation;
    Vec3 preStepVelocity;

    BodyKind WantedKind() const {
        if (!rigidbody) return BodyKind::Static;
        return rigidbody->isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
    }
    // Null when the collider has no slot in this record.
    const Slot* SlotOf(const Collider* c) const {
        for (const auto& s : colliders)
            if (s.collider == c) return &s;
        return nullptr;
    }
};

// Bullet's objects are declared in dependency order: the dispatcher needs the configuration, and
// the world needs all four before it. Destruction runs the other way, so the records go before the
// world.
struct Physics3DWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // in creation order, so that Bullet sees the same sequence on every run
    std::vector<std::unique_ptr<Physics3DBody>> bodies;
    // Finds an object's record. The pointers stay good while `bodies` grows because each record is
    // allocated on its own.
    std::unordered_map<const GameObject*, Physics3DBody*> byObject;
    physics_internal::ContactTracker<Collider, Payload3D> contacts;
    // The gravity last handed to Bullet, kept to notice a change of the module's setting.
    Vec3 appliedGravity{0, -9.81f, 0};

    // The records are destroyed before the world, so their bodies must leave it here; otherwise
    // the world would be torn down holding pointers to freed bodies.
    ~Impl() {
        for (auto& rec : bodies)
            if (rec->body) world.removeRigidBody(rec->body.get());
    }
};

// [SECTION] Components ----------------------------------------------------------------------------

namespace {
// Returns true when the value must be dropped. Callers test it first, before they touch the kept
// values or the body, because one NaN given to the solver would spread to whatever the body
// touches.
bool RejectNonFinite(const Component& c, Vec3 v, const char* what) {
    if (IsFinite(v)) return false;
    c.engine().log.ErrorOnce(std::string("rb3d-") + what + ":" + c.gameObject().name,
                             "PHYSICS3D: non-finite " + std::string(what) + " for " + c.gameObject().name + " ignored");
    return true;
}
}  // namespace

Vec3 Rigidbody::velocity() const {
    // Both checks are needed: a component that has joined a world has a record at once, but a
    // Bullet body only after the next sync. Until then the kept velocity answers.
    return body_ && body_->body ? FromBt(body_->body->getLinearVelocity()) : velocity_;
}

// Mixes the engine's own pose and velocities rather than the transform's copy, so that two runs
// can be compared on what the simulation will continue from.
void Rigidbody::HashState(StateHash& hash) const {
    hash.Mix(isKinematic);
    hash.Mix(IsSimulated());
    if (body_ && body_->body) {
        const btRigidBody& b = *body_->body;
        const btTransform& pose = b.getWorldTransform();
        hash.Mix(FromBt(pose.getOrigin()));
        const btQuaternion q = pose.getRotation();
        hash.Mix(Quat{float(q.x()), float(q.y()), float(q.z()), float(q.w())});
        hash.Mix(FromBt(b.getLinearVelocity()));
        hash.Mix(FromBt(b.getAngularVelocity()));
        // A sleeping body and an active one at the same pose behave differently in the next step,
        // so the activation state counts too.
        hash.Mix(int(b.getActivationState()));
    } else {
        hash.Mix(velocity_);
        hash.Mix(angularVelocity_);
    }
}

// The value is kept even without a body, and Rebuild starts a new dynamic body with it. With one,
// it also goes straight to Bullet.
void Rigidbody::SetVelocity(Vec3 v) {
    if (RejectNonFinite(*this, v, "velocity")) return;
    velocity_ = v;
    if (body_ && body_->body && body_->kind == BodyKind::Dynamic) {
        body_->body->setLinearVelocity(ToBt(v));
        // Bullet does not wake a sleeping body for a new velocity, so without this call the body
        // would stay where it is.
        body_->body->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    return body_ && body_->body ? FromBt(body_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 v) {
    if (RejectNonFinite(*this, v, "angular velocity")) return;
    angularVelocity_ = v;
    if (body_ && body_->body && body_->kind == BodyKind::Dynamic) {
        body_->body->setAngularVelocity(ToBt(v));
        body_->body->activate(true);
    }
}

// The four modes come down to two: an acceleration is turned into a force and a velocity change
// into an impulse, each by falling through to the next case. Without a dynamic body the effect is
// stored for later.
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (RejectNonFinite(*this, force, "force")) return;
    // The same replacement Rebuild makes for an unusable mass, so that force and body agree.
    float m = mass > 0 && std::isfinite(mass) ? mass : 1.0f;
    btRigidBody* b = body_ && body_->kind == BodyKind::Dynamic ? body_->body.get() : nullptr;
    switch (mode) {
        // Multiplying by the mass cancels Bullet's division: an acceleration of 10 on a mass of 2
        // becomes a force of 20.
        case ForceMode::Acceleration: force = force * m; [[fallthrough]];
        case ForceMode::Force:
            if (b) {
                b->applyCentralForce(ToBt(force));
                b->activate(true);
            } else {
                // Held until a sync finds a dynamic body to apply it to; several calls add up.
                pendingForce_ += force;
            }
            break;
        // A velocity change of 3 on a mass of 2 becomes an impulse of 6. Bullet divides it by the
        // mass again, and so does the branch without a body, which gives 3 either way.
        case ForceMode::VelocityChange: force = force * m; [[fallthrough]];
        case ForceMode::Impulse:
            if (b) {
                b->applyCentralImpulse(ToBt(force));
                b->activate(true);
            } else {
                // An impulse acts at once, so without a body it goes into the kept velocity
                // instead of a pending sum.
                velocity_ += force / m;
            }
            break;
    }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (RejectNonFinite(*this, torque, "torque")) return;
    btRigidBody* b = body_ && body_->kind == BodyKind::Dynamic ? body_->body.get() : nullptr;
    // Separates the modes that change the spin at once from those that act over the next step;
    // they need different Bullet calls and different pending sums.
    bool once = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    if (mode == ForceMode::VelocityChange || mode == ForceMode::Acceleration) {
        // a change of angular velocity regardless of inertia
        if (b) {
            // A cube of side 1 and mass 12 has an inertia of 2 on each axis. A requested spin
            // change of 3 becomes a torque impulse of 6, which Bullet divides by 2 to reach 3.
            btVector3 inertia = b->getLocalInertia();
            // scale by the mean principal inertia: exact for cubes and spheres
            torque = torque * float((inertia.x() + inertia.y() + inertia.z()) / 3);
        } else {
            // There is no built shape to take an inertia from yet, so the mass is used as the
            // factor.
            torque = torque * (mass > 0 ? mass : 1.0f);
        }
    }
    // Sync applies both sums to the body once it is dynamic and then clears them.
    if (!b) {
        (once ? pendingTorqueImpulse_ : pendingTorque_) += torque;
        return;
    }
    if (once)
        b->applyTorqueImpulse(ToBt(torque));
    else
        b->applyTorque(ToBt(torque));
    b->activate(true);
}

// Only dynamic bodies can report sleep: static ones have no motion to rest from and kinematic ones
// are built so that they stay active.
bool Rigidbody::IsSleeping() const {
    return body_ && body_->body && body_->kind == BodyKind::Dynamic && !body_->body->isActive();
}

void Rigidbody::WakeUp() {
    if (body_ && body_->body) body_->body->activate(true);
}

// The velocities are zeroed first, so a body woken later starts from rest instead of resuming its
// old motion.
void Rigidbody::Sleep() {
    if (body_ && body_->body && body_->kind == BodyKind::Dynamic) {
        body_->body->setLinearVelocity({0, 0, 0});
        body_->body->setAngularVelocity({0, 0, 0});
        body_->body->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::OnActivated() {
    // A body alone does not make a world; the first collider of the scene does, and takes it in.
    if (auto* w = scene().FindSystem<Physics3DWorld>()) w->Add(*this);
}

// Remove clears world_, so the destructor does nothing for a body that was switched off first.
void Rigidbody::OnDeactivated() {
    if (world_) world_->Remove(*this);
}

Rigidbody::~Rigidbody() {
    if (world_) world_->Remove(*this);
}

// The serial identifies the collider in contact pairs and log keys.
Collider::Collider() : serial_(physics_internal::NextColliderSerial()) {}

// The record holds a plain pointer to this collider, so it must be taken out before the memory
// goes.
Collider::~Collider() {
    if (world_) world_->Remove(*this);
}

// Unlike a Rigidbody, a collider asks for the world with System, which makes it when the scene has
// none.
void Collider::OnActivated() { scene().System<Physics3DWorld>().Add(*this); }

void Collider::OnDeactivated() {
    if (world_) world_->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponent<Rigidbody>(); }

// Takes the corners of the box or the points of the hull into world space and keeps the extremes.
// A unit cube turned 45 degrees about y thus reports about 1.41 by 1 by 1.41. An unusable shape
// gives a box of zero size at the transform's position.
Collider::Bounds Collider::bounds() const {
    Vec3 p = transform().position();
    std::optional<ColliderShape> s = LocalShape();
    if (!s) return {p, {}};
    Quat r = transform().rotation();
    std::vector<Vec3> corners;
    if (s->kind == ColliderShape::Kind::Box) {
        // The three low bits of i choose the sign on each axis: i = 5 is binary 101, which gives
        // +x, -y, +z.
        for (int i = 0; i < 8; ++i) {
            Vec3 h = s->halfExtents;
            corners.push_back(s->center + Vec3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
        }
    } else {
        corners = s->points;
    }
    // Starts inside out, so that the first point sets both ends. LocalShape returns no hull
    // without points, so there is at least one.
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (Vec3 c : corners) {
        Vec3 w = p + r * c;
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
    return {(lo + hi) * 0.5f, hi - lo};
}

std::optional<ColliderShape> BoxCollider::LocalShape() const {
    Vec3 scale = transform().lossyScale();
    Vec3 half = Vec3::Scale(size, scale) * 0.5f;
    // A mirrored scale makes an extent negative: size 1 at scale -2 gives -1, used as 1. The
    // centre keeps its sign, so it moves to the mirrored side.
    half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
    Vec3 c = Vec3::Scale(center, scale);
    // A flat box is refused as well: each half extent must be above zero.
    if (!IsFinite(half) || !IsFinite(c) || half.x <= 0 || half.y <= 0 || half.z <= 0) return std::nullopt;
    return ColliderShape{ColliderShape::Kind::Box, c, half, {}};
}

std::optional<ColliderShape> MeshCollider::LocalShape() const {
    if (vertices.empty()) return std::nullopt;
    Vec3 scale = transform().lossyScale();
    // The centre stays zero because the scaled vertices already carry any offset. Rebuild can then
    // use a lone hull directly, without a compound.
    ColliderShape s{ColliderShape::Kind::ConvexHull, {}, {}, {}};
    s.points.reserve(vertices.size());
    for (Vec3 v : vertices) {
        Vec3 p = Vec3::Scale(v, scale);
        // One unusable vertex refuses the whole mesh, since a hull around it would have no
        // meaningful size.
        if (!IsFinite(p)) return std::nullopt;
        s.points.push_back(p);
    }
    return s;
}

Physics& Physics::Of(Engine& engine) { return engine.Module<Physics>(); }

std::optional<RaycastHit> Physics::Raycast(Engine& engine, const Ray& ray, float maxDistance, bool includeTriggers) {
    // FindSystem makes no world: a scene without one has no colliders to hit, and the answer is
    // simply no hit.
    auto* world = engine.scene().FindSystem<Physics3DWorld>();
    return world ? world->Raycast(ray, maxDistance, includeTriggers) : std::nullopt;
}

// [SECTION] World: add and remove -----------------------------------------------------------------

Physics3DWorld::Physics3DWorld(Scene& scene) : scene_(&scene), impl_(std::make_unique<Impl>()) {
    // Recorded together with the call below, so that the first sync passes gravity on again only
    // if it has changed since.
    impl_->appliedGravity = Physics::Of(scene.engine()).gravity;
    impl_->world.setGravity(ToBt(impl_->appliedGravity));
}

Physics3DWorld::~Physics3DWorld() {
    // Objects that outlive the world (moved to another scene) forget it.
    for (auto& rec : impl_->bodies) {
        if (Rigidbody* rb = rec->rigidbody) {
            // Copied back so that the object carries its speed into the next world it joins.
            if (rec->body && rec->kind == BodyKind::Dynamic) rb->velocity_ = FromBt(rec->body->getLinearVelocity());
            // With these cleared, a later deactivation or destructor does not call Remove on a
            // world that is gone.
            rb->world_ = nullptr;
            rb->body_ = nullptr;
        }
        for (auto& slot : rec->colliders) {
            slot.collider->world_ = nullptr;
            slot.collider->body_ = nullptr;
        }
    }
}

size_t Physics3DWorld::BodyCount() const { return impl_->bodies.size(); }

size_t Physics3DWorld::TouchingPairCount() const { return impl_->contacts.TouchingCount(); }

// Finds or makes the one record an object's Rigidbody and colliders share. Whichever component
// arrives first creates it.
Physics3DBody& Physics3DWorld::RecordFor(GameObject& object) {
    if (auto it = impl_->byObject.find(&object); it != impl_->byObject.end()) return *it->second;
    impl_->bodies.push_back(std::make_unique<Physics3DBody>());
    Physics3DBody& rec = *impl_->bodies.back();
    rec.object = &object;
    impl_->byObject.emplace(&object, &rec);
    return rec;
}

void Physics3DWorld::Add(Rigidbody& rb) {
    // Joining twice is harmless. Both Add methods rely on this, since a Rigidbody can be offered
    // by its own activation and again by a collider.
    if (rb.world_) return;
    Physics3DBody& rec = RecordFor(rb.gameObject());
    // The second Rigidbody returns with world_ and body_ still null, so it stays out of the
    // simulation and its later removal leaves the first one's record alone.
    if (rec.rigidbody && rec.rigidbody != &rb) {
        scene_->engine().log.ErrorOnce("rb3d-twice:" + rb.gameObject().name,
                                       "PHYSICS3D: " + rb.gameObject().name + " has two Rigidbody; the second is ignored");
        return;
    }
    rec.rigidbody = &rb;
    rec.dirty = true;
    rb.world_ = this;
    rb.body_ = &rec;
}

void Physics3DWorld::Add(Collider& collider) {
    if (collider.world_) return;
    Physics3DBody& rec = RecordFor(collider.gameObject());
    // No shape is read or built here; the empty slot is filled by the next sync, which a dirty
    // record is sure to get in full.
    rec.colliders.push_back({&collider});
    rec.dirty = true;
    collider.world_ = this;
    collider.body_ = &rec;
    // A Rigidbody that went live before the scene had a world found nothing to join. Its first
    // collider brings it in here.
    if (auto* rb = collider.gameObject().GetComponent<Rigidbody>(); rb && rb->IsLive() && !rb->world_) Add(*rb);
}

// Frees the record once neither a Rigidbody nor a collider uses it. `rec` may be destroyed on
// return, so callers make this their last use of it.
void Physics3DWorld::DropIfEmpty(Physics3DBody& rec) {
    if (rec.rigidbody || !rec.colliders.empty()) return;
    if (rec.body) impl_->world.removeRigidBody(rec.body.get());
    // The map entry goes first, while rec.object can still be read.
    impl_->byObject.erase(rec.object);
    std::erase_if(impl_->bodies, [&](const auto& r) { return r.get() == &rec; });
}

// The Bullet body stays in the world if colliders remain, and the next sync rebuilds it as a
// static one.
void Physics3DWorld::Remove(Rigidbody& rb) {
    Physics3DBody* rec = rb.body_;
    rb.world_ = nullptr;
    rb.body_ = nullptr;
    if (!rec) return;
    // Saved now because after this the record no longer knows the Rigidbody, and a rebuild could
    // not hand the velocities back.
    if (rec->body && rec->kind == BodyKind::Dynamic) {
        rb.velocity_ = FromBt(rec->body->getLinearVelocity());
        rb.angularVelocity_ = FromBt(rec->body->getAngularVelocity());
    }
    rec->rigidbody = nullptr;
    rec->dirty = true;
    DropIfEmpty(*rec);
}

void Physics3DWorld::Remove(Collider& collider) {
    Physics3DBody* rec = collider.body_;
    collider.world_ = nullptr;
    collider.body_ = nullptr;
    if (!rec) return;
    // The body goes out of the world at once: no contact or ray may reach a removed collider.
    if (rec->body) {
        impl_->world.removeRigidBody(rec->body.get());
        // Rebuild finds no old body to read after this, so the motion must survive in the kept
        // velocities. Removing one of several colliders therefore does not stop the object.
        if (rec->kind == BodyKind::Dynamic && rec->rigidbody) {
            rec->rigidbody->velocity_ = FromBt(rec->body->getLinearVelocity());
            rec->rigidbody->angularVelocity_ = FromBt(rec->body->getAngularVelocity());
        }
        rec->body.reset();
    }
    // Erasing the slot frees its shape, which is why the body had to go first.
    std::erase_if(rec->colliders, [&](const auto& s) { return s.collider == &collider; });
    // The compound still points to the freed child shape, and `children` still lists the removed
    // collider.
    rec->compound.reset();
    rec->children.clear();
    rec->dirty = true;
    DropIfEmpty(*rec);
}

// [SECTION] World: sync and rebuild ---------------------------------------------------------------

namespace {
// Builds the shape around its own origin. The centre is not part of it; it goes into the slot's
// local transform and is applied by the compound and by CastAgainst.
std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& s) {
    if (s.kind == ColliderShape::Kind::Box) return std::make_unique<btBoxShape>(ToBt(s.halfExtents));
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounding box update, which would otherwise run for each point.
    // The single recalculation after the loop is then required.
    for (Vec3 p : s.points) hull->addPoint(ToBt(p), false);
    hull->recalcLocalAabb();
    return hull;
}

float FiniteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

// Moved by game code since the last step: the body follows (a teleport).
void Physics3DWorld::SyncPose(Physics3DBody& rec) {
    Transform& t = rec.object->transform;
    Vec3 position = t.position();
    Quat rotation = t.rotation();
    // An unmoved transform costs only this comparison. A non-finite pose is not passed on: the
    // body stays where it was until the transform is usable again.
    if ((position == rec.syncedPosition && rotation == rec.syncedRotation) || !IsFinite(position) ||
        !IsFinite(rotation))
        return;
    btTransform pose(ToBt(rotation), ToBt(position));
    rec.body->setWorldTransform(pose);
    // Both poses jump together, so Bullet sees no distance covered between them and derives no
    // velocity from the move.
    rec.body->setInterpolationWorldTransform(pose);
    // The broadphase box is refreshed at once, because a ray cast may follow without a step in
    // between.
    impl_->world.updateSingleAabb(rec.body.get());
    // A sleeping body lifted into the air would otherwise hang there.
    if (rec.kind == BodyKind::Dynamic) rec.body->activate(true);
    rec.syncedPosition = position;
    rec.syncedRotation = rotation;
}

// Makes the body anew from the colliders' shapes and the rigid body's kind, at the transform's
// pose, keeping its velocities.
void Physics3DWorld::Rebuild(Physics3DBody& rec) {
    Log& log = scene_->engine().log;
    // The kept velocities serve a record that has no body yet or whose old body was not dynamic; a
    // live dynamic body overrides them below.
    Vec3 lin = rec.rigidbody ? rec.rigidbody->velocity_ : Vec3{};
    Vec3 ang = rec.rigidbody ? rec.rigidbody->angularVelocity_ : Vec3{};
    if (rec.body) {
        // rec.kind still describes the old body here. It is replaced further down, so this has to
        // be read first.
        if (rec.kind == BodyKind::Dynamic) {
            lin = FromBt(rec.body->getLinearVelocity());
            ang = FromBt(rec.body->getAngularVelocity());
        }
        impl_->world.removeRigidBody(rec.body.get());
        rec.body.reset();
    }
    // The old body is gone by now, so the compound can be dropped and then the child shapes it
    // pointed to.
    rec.compound.reset();
    rec.children.clear();

    int solid = 0, triggers = 0;
    for (auto& slot : rec.colliders) {
        slot.built.reset();
        // An unusable collider keeps its slot, so a later sync can pick it up when its size
        // becomes valid, but it adds no child.
        if (!slot.shape) continue;
        slot.built = BuildShape(*slot.shape);
        slot.local = btTransform(btQuaternion::getIdentity(), ToBt(slot.shape->center));
        // Filled in the same slot order as the compound's children below, because ChildCollider
        // looks colliders up by Bullet's child index.
        rec.children.push_back(slot.collider);
        (slot.collider->isTrigger ? triggers : solid)++;
    }
    // The trigger mark applies to the whole body, so it is set only when each usable collider is a
    // trigger.
    rec.trigger = triggers > 0 && solid == 0;
    if (triggers > 0 && solid > 0)
        log.ErrorOnce("c3d-mixed:" + rec.object->name,
                      "PHYSICS3D: " + rec.object->name + " mixes trigger and solid colliders; all of them act solid");

    btCollisionShape* shape = nullptr;
    const Physics3DBody::Slot* single = nullptr;
    // `single` is read only when there is exactly one child, and then it points to that child's
    // slot.
    for (auto& slot : rec.colliders)
        if (slot.built) single = single ? nullptr : &slot;
    // A Rigidbody without a usable collider still needs a shape to be simulated: it falls and
    // moves but touches nothing.
    if (rec.children.empty()) {
        if (!rec.empty) rec.empty = std::make_unique<btEmptyShape>();
        // Bullet places a plain shape at the body's origin, so only a centred one can be used
        // directly. A lone box with an offset needs a compound to carry its local transform.
        shape = rec.empty.get();
    } else if (rec.children.size() == 1 && single && single->shape->center == Vec3{}) {
        shape = single->built.get();
    } else {
        rec.compound = std::make_unique<btCompoundShape>();
        for (auto& slot : rec.colliders)
            if (slot.built) rec.compound->addChildShape(slot.local, slot.built.get());
        shape = rec.compound.get();
    }

    rec.kind = rec.WantedKind();
    Rigidbody* rb = rec.rigidbody;
    // Bullet treats a mass of zero as immovable, so static and kinematic bodies keep it.
    float mass = 0;
    btVector3 inertia(0, 0, 0);
    if (rec.kind == BodyKind::Dynamic) {
        mass = rb->mass;
        if (!std::isfinite(mass) || mass <= 0) {
            log.ErrorOnce("rb3d-mass:" + rec.object->name,
                          "PHYSICS3D: " + rec.object->name + " has a zero or non-finite mass; using 1");
            mass = 1;
        }
        // An empty shape has no volume to compute an inertia from, so the mass is used on each
        // axis and torques still turn the body.
        if (rec.children.empty())
            inertia = btVector3(mass, mass, mass);
        else
            shape->calculateLocalInertia(mass, inertia);
    }
    // Holds the raw field, not the corrected mass. With mass = 0 the body weighs 1 while builtMass
    // is 0, so Sync sees no change; storing 1 would force a rebuild at every full sync.
    rec.builtMass = rb ? rb->mass : 0;

    Transform& t = rec.object->transform;
    Vec3 position = t.position();
    Quat rotation = t.rotation();
    if (!IsFinite(position) || !IsFinite(rotation)) {
        log.ErrorOnce("rb3d-pose:" + rec.object->name, "PHYSICS3D: " + rec.object->name + " has a non-finite pose; placed at the origin");
        position = {};
        rotation = {};
    }
    // No motion state is given: SyncPose and WriteBack move poses between transform and body
    // themselves.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = btTransform(ToBt(rotation), ToBt(position));
    if (!rec.colliders.empty()) {
        info.m_friction = std::max(0.0f, FiniteOr(rec.colliders.front().collider->friction, 0.6f));
        info.m_restitution = std::clamp(FiniteOr(rec.colliders.front().collider->bounciness, 0.0f), 0.0f, 1.0f);
    }
    rec.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *rec.body;
    // Contacts and ray hits come back as Bullet objects; this pointer is how they find their
    // record.
    body.setUserPointer(&rec);
    // Starts from the flags the constructor set, which already mark a zero-mass body as static.
    int flags = body.getCollisionFlags();
    if (rec.kind == BodyKind::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rec.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rec.gravityOn = !rb || rb->useGravity;
    body.setCollisionFlags(flags);
    // Must come before addRigidBody, which gives the world's gravity to a moving body unless this
    // flag is set.
    if (rec.kind == BodyKind::Dynamic && !rec.gravityOn) {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity({0, 0, 0});
    }
    // Kinematic bodies pair with static ones too, so that their triggers are seen.
    int group = btBroadphaseProxy::DefaultFilter, mask = btBroadphaseProxy::AllFilter;
    // Static bodies leave their own group out of the mask, so two static objects make no pair and
    // cost nothing in the broadphase.
    if (rec.kind == BodyKind::Static) {
        group = btBroadphaseProxy::StaticFilter;
        mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    } else if (rec.kind == BodyKind::Kinematic) {
        // Kept from falling asleep, since game code moves it through its transform at times Bullet
        // cannot foresee.
        group = btBroadphaseProxy::KinematicFilter;
        body.setActivationState(DISABLE_DEACTIVATION);
    }
    // Flags, gravity and activation state are settled by now, because Bullet reads them when it
    // takes the body in.
    impl_->world.addRigidBody(&body, group, mask);

    if (rec.kind == BodyKind::Dynamic) {
        body.setLinearVelocity(ToBt(lin));
        body.setAngularVelocity(ToBt(ang));
        // Fast small bodies (dice under gravity 60) would pass through thin floors in one step.
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * 0.5f;
        float radius = float(std::min({half.x(), half.y(), half.z()}));
        // The smallest half extent sets the limit. A centred box with half extents 0.5, 0.5 and
        // 0.1 gives 0.1, so moving more than 0.05 in one step switches to a swept test with a
        // sphere of radius 0.05.
        if (radius > 0 && !rec.children.empty()) {
            body.setCcdMotionThreshold(radius * 0.5f);
            body.setCcdSweptSphereRadius(radius * 0.5f);
        }
    }
    // Taken from the transform rather than from `position`, which may have been replaced by the
    // origin. When the transform becomes finite, it differs from this value and the body follows.
    rec.syncedPosition = t.position();
    rec.syncedRotation = t.rotation();
    rec.dirty = false;
}

void Physics3DWorld::Sync() { Sync(SyncScope::Everything); }

// Everything re-reads shapes and fields and rebuilds where they changed. Poses, used by ray casts,
// only moves bodies that are already built and not dirty; others get the full treatment in either
// scope. A size or mass changed since the last full sync is thus not seen by a ray until the next
// one.
void Physics3DWorld::Sync(SyncScope scope) {
    Log& log = scene_->engine().log;
    Vec3 gravity = Physics::Of(scene_->engine()).gravity;
    // A non-finite gravity is passed over and the previous one stays in force.
    if (gravity != impl_->appliedGravity && IsFinite(gravity)) {
        impl_->appliedGravity = gravity;
        impl_->world.setGravity(ToBt(gravity));
        for (auto& rec : impl_->bodies)
            if (rec->body && rec->kind == BodyKind::Dynamic) rec->body->activate(true);
    }

    // Collected first and moved after the loop, because Remove can erase records from the very
    // list being walked.
    std::vector<Physics3DBody*> moved;
    for (auto& owned : impl_->bodies) {
        Physics3DBody& rec = *owned;
        if (&rec.object->scene() != scene_) {
            moved.push_back(&rec);
            continue;
        }
        if (scope == SyncScope::Poses && rec.body && !rec.dirty) {
            SyncPose(rec);
            continue;
        }
        // The shape includes the object's scale, so comparing it with the slot's copy catches a
        // scaled object as well as an edited size or vertex.
        for (auto& slot : rec.colliders) {
            std::optional<ColliderShape> shape = slot.collider->LocalShape();
            if (!shape)
                log.ErrorOnce("c3d-size:" + std::to_string(slot.collider->serial()),
                              "PHYSICS3D: a collider on " + rec.object->name +
                                  " has a zero or non-finite size or no vertices; it collides with nothing");
            auto* mesh = dynamic_cast<MeshCollider*>(slot.collider);
            if (mesh && !mesh->convex)
                log.ErrorOnce("c3d-concave:" + std::to_string(slot.collider->serial()),
                              "PHYSICS3D: the MeshCollider on " + rec.object->name + " is concave; its convex hull is used");
            if (shape != slot.shape) {
                slot.shape = std::move(shape);
                rec.dirty = true;
            }
        }
        int solid = 0, triggers = 0;
        for (auto& slot : rec.colliders)
            if (slot.shape) (slot.collider->isTrigger ? triggers : solid)++;
        // Switching isTrigger changes the body only if it changes the verdict for the whole: a
        // trigger added beside a solid collider needs no rebuild for this reason.
        if ((triggers > 0 && solid == 0) != rec.trigger) rec.dirty = true;
        Rigidbody* rb = rec.rigidbody;
        // Kind, mass and gravity use are fixed when the body is built, so a change in one of them
        // means a new body. Friction, damping and the like are set on the existing body below.
        if (rec.body && (rec.WantedKind() != rec.kind || (rb && rb->mass != rec.builtMass) ||
                         (rb && rb->useGravity != rec.gravityOn)))
            rec.dirty = true;
        if (!rec.body || rec.dirty)
            Rebuild(rec);
        else
            SyncPose(rec);
        // Either branch above leaves a body in place, and rec.kind is up to date with it.
        btRigidBody& body = *rec.body;
        if (!rec.colliders.empty()) {
            const Collider& first = *rec.colliders.front().collider;
            if (std::isfinite(first.friction)) body.setFriction(std::max(0.0f, first.friction));
            if (std::isfinite(first.bounciness)) body.setRestitution(std::clamp(first.bounciness, 0.0f, 1.0f));
        }
        if (rb && rec.kind == BodyKind::Dynamic) {
            body.setDamping(std::clamp(FiniteOr(rb->drag, 0), 0.0f, 1.0f),
                            std::clamp(FiniteOr(rb->angularDrag, 0.05f), 0.0f, 1.0f));
            body.setSleepingThresholds(std::max(0.0f, FiniteOr(rb->sleepLinearThreshold, 0.8f)),
                                       std::max(0.0f, FiniteOr(rb->sleepAngularThreshold, 1.0f)));
            // What was added while there was no dynamic body takes effect here, before the step,
            // and is then cleared so that it acts once.
            if (rb->pendingForce_ != Vec3{} || rb->pendingTorque_ != Vec3{} || rb->pendingTorqueImpulse_ != Vec3{}) {
                body.applyCentralForce(ToBt(rb->pendingForce_));
                body.applyTorque(ToBt(rb->pendingTorque_));
                body.applyTorqueImpulse(ToBt(rb->pendingTorqueImpulse_));
                body.activate(true);
                rb->pendingForce_ = rb->pendingTorque_ = rb->pendingTorqueImpulse_ = {};
            }
            float maxSpin = FiniteOr(rb->maxAngularVelocity, 7.0f);
            btVector3 spin = body.getAngularVelocity();
            // Shortens the spin to the limit and keeps its axis: a spin of 14 with a limit of 7 is
            // multiplied by 0.5. A zero spin is never above the limit, so there is no division by
            // zero; a negative limit turns the cap off.
            if (maxSpin >= 0 && spin.length2() > maxSpin * maxSpin) body.setAngularVelocity(spin * (maxSpin / spin.length()));
        }
    }

    // Objects moved to another scene take their components to that scene's world.
    for (Physics3DBody* rec : moved) {
        Rigidbody* rb = rec->rigidbody;
        // Copied out, like rb and the object, because the last Remove frees the record.
        std::vector<Collider*> colliders;
        for (auto& s : rec->colliders) colliders.push_back(s.collider);
        GameObject& object = *rec->object;
        // Leaving comes before joining: Add ignores a component that still has a world. Remove
        // also stores the velocities, which the new world's first rebuild then uses.
        for (Collider* c : colliders) Remove(*c);
        if (rb) Remove(*rb);
        Physics3DWorld& other = object.scene().System<Physics3DWorld>();
        for (Collider* c : colliders)
            if (c->IsLive()) other.Add(*c);
        if (rb && rb->IsLive()) other.Add(*rb);
    }
}

// [SECTION] World: step and callbacks -------------------------------------------------------------

namespace {
// One side of a pair event: the receiver `self` hears about `other`; `selfIsA` orients the payload.
void Deliver(bool enter, bool trigger, Collider& self, Collider& other, const Payload3D& p, bool selfIsA) {
    // A behaviour called earlier in the same delivery round may have switched this side off.
    if (!self.IsLive()) return;
    Ref<Collider> otherRef(other);
    if (trigger) {
        physics_internal::CallBehaviours(self.gameObject(), enter ? "OnTriggerEnter" : "OnTriggerExit", [&](Behaviour& b) {
            // Looked up again for each behaviour, since the one before it may have destroyed the
            // other collider.
            Collider* o = otherRef.Get();
            if (!o) return;
            if (enter)
                b.OnTriggerEnter(*o);
            else
                b.OnTriggerExit(*o);
        });
        return;
    }
    Collision collision;
    collision.collider = otherRef;
    collision.gameObject = Ref<GameObject>(other.gameObject());
    collision.rigidbody = Ref<Rigidbody>(other.gameObject().GetComponent<Rigidbody>());
    collision.thisCollider = Ref<Collider>(self);
    if (enter) {
        for (ContactPoint c : p.points) {
            // The stored normal points towards a. If it is (0, 1, 0), a receives it as it is and b
            // receives (0, -1, 0), so each side sees it pointing at itself.
            if (!selfIsA) c.normal = -c.normal;
            collision.contacts.push_back(c);
        }
        // The other side's velocity minus the receiver's. If a falls at (0, -5, 0) onto a still b,
        // a is told (0, 5, 0) and b is told (0, -5, 0).
        collision.relativeVelocity = selfIsA ? p.velocityB - p.velocityA : p.velocityA - p.velocityB;
    } else {
        // An exit has no pre-step values to use; it reads the velocities as they are at delivery,
        // and an object without a Rigidbody counts as still.
        auto velocityOf = [](Collider& c) {
            Rigidbody* rb = c.gameObject().GetComponent<Rigidbody>();
            return rb ? rb->velocity() : Vec3{};
        };
        collision.relativeVelocity = velocityOf(other) - velocityOf(self);
    }
    physics_internal::CallBehaviours(self.gameObject(), enter ? "OnCollisionEnter" : "OnCollisionExit",
                                     [&](Behaviour& b) {
                                         if (enter)
                                             b.OnCollisionEnter(collision);
                                         else
                                             b.OnCollisionExit(collision);
                                     });
}

// Translates Bullet's child index into a collider. The index means something only for a compound;
// a plain shape has one child, so the first entry is the answer whatever the index says.
Collider* ChildCollider(const Physics3DBody& rec, int index) {
    if (rec.children.empty()) return nullptr;
    if (rec.compound && index >= 0 && size_t(index) < rec.children.size()) return rec.children[size_t(index)];
    return rec.children.front();
}
}  // namespace

// The order matters: sync first so the step sees the game's changes, write back next so callbacks
// find transforms at their new poses, and collect pairs before any game code can add or remove
// bodies.
void Physics3DWorld::FixedStep(float dt) {
    Sync();
    // Taken after the sync, so pending impulses are included, and before the solver turns an
    // impact into a bounce.
    for (auto& rec : impl_->bodies)
        if (rec->body) rec->preStepVelocity = FromBt(rec->body->getLinearVelocity());
    impl_->world.getSolverInfo().m_numIterations = std::max(1, solverIterations);
    // one internal step of exactly dt: the engine already runs the fixed-step accumulator
    impl_->world.stepSimulation(dt, 0, dt);
    WriteBack();
    CollectTouching();

    // Game code runs from here on: every target is re-checked before each call.
    for (auto& e : impl_->contacts.EndStep()) {
        // The references are read again after the first delivery, because a's behaviours may have
        // destroyed either collider.
        Collider* a = e.touch.a.Get();
        Collider* b = e.touch.b.Get();
        if (!a || !b) continue;  // a destroyed partner: nothing left to report
        Deliver(e.enter, e.touch.trigger, *a, *b, e.touch.payload, true);
        a = e.touch.a.Get();
        b = e.touch.b.Get();
        if (a && b) Deliver(e.enter, e.touch.trigger, *b, *a, e.touch.payload, false);
    }
}

void Physics3DWorld::WriteBack() {
    for (auto& owned : impl_->bodies) {
        Physics3DBody& rec = *owned;
        // Only dynamic bodies are led by the physics. Static and kinematic ones follow their
        // transforms, so writing back would turn the relation round.
        if (!rec.body || rec.kind != BodyKind::Dynamic || &rec.object->scene() != scene_) continue;
        const btTransform& pose = rec.body->getWorldTransform();
        Vec3 position = FromBt(pose.getOrigin());
        Quat rotation = FromBt(pose.getRotation());
        // A resting body leaves its transform untouched.
        if (position == rec.syncedPosition && rotation == rec.syncedRotation) continue;
        Transform& t = rec.object->transform;
        t.SetPosition(position);
        t.SetRotation(rotation);
        // Read back what the transform holds, so that the next sync sees no move of its own.
        rec.syncedPosition = t.position();
        rec.syncedRotation = t.rotation();
    }
}

// Walks Bullet's contact manifolds after the step and reports the touching collider pairs to the
// tracker, whose EndStep then yields the enter and exit events.
void Physics3DWorld::CollectTouching() {
    auto& tracker = impl_->contacts;
    btDispatcher& dispatcher = impl_->dispatcher;
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int count = m->getNumContacts();
        // A manifold can exist for bodies that are merely near each other; without points there is
        // no touch.
        if (count == 0) continue;
        auto* ra = static_cast<Physics3DBody*>(m->getBody0()->getUserPointer());
        auto* rb = static_cast<Physics3DBody*>(m->getBody1()->getUserPointer());
        if (!ra || !rb || ra == rb) continue;
        // One trigger body is enough to make the pair an overlap instead of a collision.
        bool trigger = ra->trigger || rb->trigger;
        // two bodies that cannot move each other have no contact to report, only trigger overlaps
        if (!trigger && ra->kind != BodyKind::Dynamic && rb->kind != BodyKind::Dynamic) continue;
        // Distances are negative when shapes overlap. A point 0.01 apart counts for a solid pair,
        // which rests with small gaps, but not for a trigger, which needs a real overlap.
        float reach = trigger ? 0.0f : kContactSlop;
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& point = m->getContactPoint(k);
            if (point.getDistance() > reach) continue;
            // Resolved for each point, because the points of one manifold may belong to different
            // children of a compound.
            Collider* ca = ChildCollider(*ra, point.m_index0);
            Collider* cb = ChildCollider(*rb, point.m_index1);
            if (!ca || !cb) continue;
            tracker.Touching(*ca, ca->serial(), *cb, cb->serial(), trigger, [&] {
                Payload3D p;
                p.velocityA = ra->preStepVelocity;
                p.velocityB = rb->preStepVelocity;
                // Trigger callbacks receive only the other collider, so contact points are not
                // gathered for them.
                if (!trigger)
                    for (int j = 0; j < count; ++j) {
                        const btManifoldPoint& q = m->getContactPoint(j);
                        // Bullet's normal lies on body 1 and points towards body 0
                        p.points.push_back({FromBt(q.getPositionWorldOnB()), FromBt(q.m_normalWorldOnB),
                                            float(q.getDistance())});
                    }
                return p;
            });
        }
    }
}

// [SECTION] World: ray casts and picking ----------------------------------------------------------

namespace {
// Filters bodies before they are tested against the ray. Dropping a trigger only after it had
// become the closest hit would hide a solid body behind it.
struct NearestHit final : btCollisionWorld::ClosestRayResultCallback {
    NearestHit(const btVector3& from, const btVector3& to, bool triggers)
        : ClosestRayResultCallback(from, to), includeTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        if (includeTriggers) return true;
        // the colliders' fields as they are now, not as the body was last built
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* rec = static_cast<const Physics3DBody*>(object->getUserPointer());
        if (!rec || rec->colliders.empty()) return false;
        // One solid collider is enough to let the body through.
        return std::any_of(rec->colliders.begin(), rec->colliders.end(),
                           [](const auto& slot) { return !slot.collider->isTrigger; });
    }
    bool includeTriggers;
};

// The ray as Bullet takes it; empty for a degenerate ray or reach.
std::optional<std::pair<btVector3, btVector3>> RayEnds(const Ray& ray, float& maxDistance) {
    Vec3 dir = ray.direction.Normalized();
    // An infinite reach passes this test and is cut below; NaN, zero and negative reaches do not.
    if (!IsFinite(ray.origin) || !IsFinite(dir) || dir == Vec3{} || std::isnan(maxDistance) || maxDistance <= 0)
        return std::nullopt;
    // Changed in the caller's variable too, because callers multiply the hit fraction by it. With
    // an infinite reach cut to 1e6, a fraction of 0.00001 gives a distance of 10.
    maxDistance = std::min(maxDistance, kMaxRayLength);
    return std::pair{ToBt(ray.origin), ToBt(ray.origin + dir * maxDistance)};
}

// Casts against one collider's own shape at its place in its body.
std::optional<RaycastHit> CastAgainst(const Physics3DBody& rec, const Physics3DBody::Slot& slot,
                                      const btVector3& from, const btVector3& to, float maxDistance) {
    if (!rec.body || !slot.built) return std::nullopt;
    // The built shape knows nothing of its offset, so it is added here: an unrotated body at (10,
    // 0, 0) with a collider centred at (0, 2, 0) is tested at (10, 2, 0).
    btTransform placed = rec.body->getWorldTransform() * slot.local;
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    // Tests this one shape directly, without the broadphase, so nothing else in the world can
    // block the ray.
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), rec.body.get(), slot.built.get(),
                                    placed, result);
    if (!result.hasHit()) return std::nullopt;
    RaycastHit hit;
    hit.collider = Ref<Collider>(slot.collider);
    hit.gameObject = Ref<GameObject>(*rec.object);
    hit.rigidbody = Ref<Rigidbody>(rec.rigidbody);
    hit.point = FromBt(result.m_hitPointWorld);
    hit.normal = FromBt(result.m_hitNormalWorld).Normalized();
    // The ends lie exactly maxDistance apart because the direction was normalized, so the fraction
    // scales straight to world units.
    hit.distance = float(result.m_closestHitFraction) * maxDistance;
    return hit;
}
}  // namespace

// Answers for this collider alone, whether or not it is a trigger and whatever stands in front of
// it.
std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) const {
    if (!world_ || !body_) return std::nullopt;
    auto ends = RayEnds(ray, maxDistance);
    if (!ends) return std::nullopt;
    world_->Sync(Physics3DWorld::SyncScope::Poses);
    // Sync may have moved the collider to another world or out of any.
    if (!body_) return std::nullopt;
    // Looked up after the sync, which may have rebuilt the record's shapes.
    const Physics3DBody::Slot* slot = body_->SlotOf(this);
    return slot ? CastAgainst(*body_, *slot, ends->first, ends->second, maxDistance) : std::nullopt;
}

// Bullet finds the nearest body first; the collider within it is worked out afterwards, since one
// body can carry several.
std::optional<RaycastHit> Physics3DWorld::Raycast(const Ray& ray, float maxDistance, bool includeTriggers) {
    auto ends = RayEnds(ray, maxDistance);
    if (!ends) return std::nullopt;
    Sync(SyncScope::Poses);
    NearestHit result(ends->first, ends->second, includeTriggers);
    impl_->world.rayTest(ends->first, ends->second, result);
    if (!result.hasHit()) return std::nullopt;
    auto* rec = static_cast<Physics3DBody*>(result.m_collisionObject->getUserPointer());
    if (!rec || rec->children.empty()) return std::nullopt;
    if (rec->children.size() == 1) {
        // With a single child the world's own hit is already the collider's, so no second cast is
        // needed.
        const Physics3DBody::Slot* slot = rec->SlotOf(rec->children.front());
        RaycastHit hit;
        hit.collider = Ref<Collider>(rec->children.front());
        hit.gameObject = Ref<GameObject>(*rec->object);
        hit.rigidbody = Ref<Rigidbody>(rec->rigidbody);
        hit.point = FromBt(result.m_hitPointWorld);
        hit.normal = FromBt(result.m_hitNormalWorld).Normalized();
        hit.distance = float(result.m_closestHitFraction) * maxDistance;
        return slot ? std::optional(hit) : std::nullopt;
    }
    // A compound: find which of its colliders the ray met first.
    std::optional<RaycastHit> best;
    // Slots without a built shape give no hit, and on equal distances the collider that joined
    // earlier wins.
    for (const auto& slot : rec->colliders)
        if (auto hit = CastAgainst(*rec, slot, ends->first, ends->second, maxDistance);
            hit && (!best || hit->distance < best->distance))
            best = hit;
    return best;
}

// Casts the main camera's ray as far as its far plane, so what the camera cannot show is not
// picked. No camera, no bodies or no hit gives an empty pick.
SceneSystem::Pick Physics3DWorld::PickAt(Vec2 screenPoint) {
    Camera* camera = Camera::Main(scene_->engine());
    if (!camera || impl_->bodies.empty()) return {};
    Ray ray = camera->ScreenPointToRay(screenPoint);
    auto hit = Raycast(ray, camera->farClipPlane, pickIncludesTriggers);
    if (!hit || !hit->gameObject) return {};
    return {hit->gameObject.Get(), hit->distance};
}

}  // namespace sundral
