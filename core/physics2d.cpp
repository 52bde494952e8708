// The 2D world on Box2D 2.4: one body per object with colliders or a Rigidbody2D, one fixture per
// collider, and the per-step sync, step, write-back and callback delivery.
//
// [SECTION] Body records and conversions
// [SECTION] Components
// [SECTION] World: add and remove
// [SECTION] World: sync
// [SECTION] World: step and callbacks
// [SECTION] World: queries and picking
#include "core/physics2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "core/camera.h"
#include "core/engine.h"
#include "core/physics_contacts_internal.h"
#include "core/state_hash.h"

namespace sundral {

using physics_internal::IsFinite;

// [SECTION] Body records and conversions ----------------------------------------------------------

namespace {
b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

// Rotation about z of a transform, radians; 2D bodies only ever turn about z.
float PlanarAngle(const Transform& t) {
    // The direction of the right axis in the xy plane gives the turn: (0, 1, 0) reads as pi / 2.
    // The result stays between -pi and pi, unlike a Box2D angle, which keeps counting full turns.
    Vec3 r = t.right();
    return std::atan2(r.y, r.x);
}

// Counter-clockwise for a positive angle: (1, 0) turned by pi / 2 becomes (0, 1).
Vec2 Rotate(Vec2 v, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// below this a box side or a radius is raised to it: Box2D needs a positive area
constexpr float kMinExtent = 1e-3f;

// Kept by the contact tracker for a touching pair. Points and normal are filled only for solid
// contacts that Box2D itself reports, not for triggers or pairs from KinematicOverlaps.
struct Payload2D {
    // world points, normal from collider a towards collider b
    std::vector<Vec2> points;
    Vec2 normalAToB;
    Vec2 velocityA, velocityB;
};
}  // namespace

// One record per object, shared by its Rigidbody2D and colliders through their body_ pointers. Add
// only registers components; Sync creates the b2Body and the fixtures, so body can be null. The
// record lives as long as it has a rigidbody or at least one collider.
struct Physics2DBody {
    struct Slot {
        Collider2D* collider = nullptr;
        b2Fixture* fixture = nullptr;
        // The scaled local shape the fixture was built from; Sync compares it with a fresh
        // LocalShape to see whether a rebuild is due.
        std::optional<Shape2D> shape;
        // Tells a slot BuildFixture has not handled yet from one whose shape is empty and which
        // therefore has no fixture.
        bool built = false;
    };

    GameObject* object = nullptr;
    b2Body* body = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    std::vector<Slot> colliders;
    // the transform as last pushed to or written from the body
    Vec2 syncedPosition;
    float syncedAngle = 0;
    // Asks Sync to call ApplyMass once for the record, after its fixtures are up to date.
    bool massDirty = true;
    // Taken by FixedStep just before the solver runs, so that collision events can report the
    // approach speed and not what is left after the impact.
    b2Vec2 preStepVelocity{0, 0};

    b2BodyType WantedType() const {
        // Colliders on an object without a Rigidbody2D act as fixed scenery.
        if (!rigidbody) return b2_staticBody;
        switch (rigidbody->bodyType) {
            case RigidbodyType2D::Dynamic: return b2_dynamicBody;
            case RigidbodyType2D::Kinematic: return b2_kinematicBody;
            case RigidbodyType2D::Static: return b2_staticBody;
        }
        return b2_staticBody;
    }
};

struct Physics2DWorld::Impl {
    b2World world{b2Vec2(0, -9.81f)};
    // in creation order, so that Box2D sees the same sequence on every run
    std::vector<std::unique_ptr<Physics2DBody>> bodies;
    // Components and b2Body user data hold raw record pointers too, so each record is allocated on
    // its own and keeps its address when the vector grows.
    std::unordered_map<const GameObject*, Physics2DBody*> byObject;
    physics_internal::ContactTracker<Collider2D, Payload2D> contacts;
};

// [SECTION] Components ----------------------------------------------------------------------------

Vec2 Rigidbody2D::velocity() const {
    // Box2D owns the velocity once the body exists; velocity_ answers before the first Sync and
    // after Remove.
    return body_ && body_->body ? FromB2(body_->body->GetLinearVelocity()) : velocity_;
}

// With a body, the raw Box2D state is mixed, so the angle and spin are in radians; without one,
// the spin is in degrees per second.
void Rigidbody2D::HashState(StateHash& hash) const {
    hash.Mix(int(bodyType));
    hash.Mix(IsSimulated());
    if (body_ && body_->body) {
        const b2Body& b = *body_->body;
        hash.Mix(FromB2(b.GetPosition()));
        hash.Mix(b.GetAngle());
        hash.Mix(FromB2(b.GetLinearVelocity()));
        hash.Mix(b.GetAngularVelocity());
        hash.Mix(b.IsAwake());
    } else {
        hash.Mix(velocity_);
        hash.Mix(angularVelocity_);
    }
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    // A NaN or infinity would spread through the solver to touching bodies, so the old velocity is
    // kept.
    if (!IsFinite(v)) {
        engine().log.ErrorOnce("rb2d-velocity:" + gameObject().name,
                               "PHYSICS2D: non-finite velocity for " + gameObject().name + " ignored");
        return;
    }
    velocity_ = v;
    if (body_ && body_->body) {
        body_->body->SetLinearVelocity(ToB2(v));
        // Box2D wakes a body by itself only for a nonzero velocity; this call also wakes it when
        // the velocity is set to zero.
        body_->body->SetAwake(true);
    }
}

float Rigidbody2D::angularVelocity() const {
    return body_ && body_->body ? body_->body->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!IsFinite(degreesPerSecond)) {
        engine().log.ErrorOnce("rb2d-velocity:" + gameObject().name,
                               "PHYSICS2D: non-finite angular velocity for " + gameObject().name + " ignored");
        return;
    }
    angularVelocity_ = degreesPerSecond;
    if (body_ && body_->body) {
        body_->body->SetAngularVelocity(degreesPerSecond * kDegToRad);
        body_->body->SetAwake(true);
    }
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!IsFinite(force)) {
        engine().log.ErrorOnce("rb2d-force:" + gameObject().name,
                               "PHYSICS2D: non-finite force for " + gameObject().name + " ignored");
        return;
    }
    // Still null between Add and the first Sync, even though the component already belongs to a
    // world.
    b2Body* b = body_ ? body_->body : nullptr;
    if (mode == ForceMode2D::Impulse) {
        if (b) {
            b->ApplyLinearImpulseToCenter(ToB2(force), true);
        } else {
            // The same change an impulse makes to a body: 6 at mass 2 adds 3 to the velocity. A
            // mass of zero or less counts as 1, as it does for a massless body in ApplyMass.
            velocity_ += force / (mass > 0 ? mass : 1.0f);
        }
        return;
    }
    // Box2D adds up forces until the next step. Without a body pendingForce_ adds them up instead,
    // and Sync hands over the total once the body exists.
    if (b)
        b->ApplyForceToCenter(ToB2(force), true);
    else
        pendingForce_ += force;
}

bool Rigidbody2D::IsSleeping() const { return body_ && body_->body && !body_->body->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (body_ && body_->body) body_->body->SetAwake(true);
}

void Rigidbody2D::OnActivated() {
    // A body alone does not make a world; the first collider of the scene does, and takes it in.
    if (auto* w = scene().FindSystem<Physics2DWorld>()) w->Add(*this);
}

void Rigidbody2D::OnDeactivated() {
    if (world_) world_->Remove(*this);
}

// Deactivation may have removed the component already; Remove clears world_, so this then does
// nothing.
Rigidbody2D::~Rigidbody2D() {
    if (world_) world_->Remove(*this);
}

Collider2D::Collider2D() : serial_(physics_internal::NextColliderSerial()) {}

Collider2D::~Collider2D() {
    if (world_) world_->Remove(*this);
}

void Collider2D::OnActivated() { scene().System<Physics2DWorld>().Add(*this); }

void Collider2D::OnDeactivated() {
    if (world_) world_->Remove(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return gameObject().GetComponent<Rigidbody2D>(); }

Collider2D::Bounds Collider2D::bounds() const {
    Vec3 p = transform().position();
    std::optional<Shape2D> s = LocalShape();
    // Without a usable shape the result is a box of zero size at the object's position.
    if (!s) return {p.xy(), {0, 0}};
    float angle = PlanarAngle(transform());
    Vec2 c = p.xy() + Rotate(s->center, angle);
    if (s->kind == Shape2D::Kind::Circle) return {c, {2 * s->radius, 2 * s->radius}};
    float cs = std::fabs(std::cos(angle)), sn = std::fabs(std::sin(angle));
    // Projects the turned box onto the world axes: half extents (2, 1) at 90 degrees have cs 0 and
    // sn 1, which gives (1, 2) and a returned size of (2, 4).
    Vec2 half{cs * s->halfExtents.x + sn * s->halfExtents.y, sn * s->halfExtents.x + cs * s->halfExtents.y};
    return {c, half * 2};
}

// Uses the transform and LocalShape, not the fixture, so it needs no Sync and sees moves made
// since the last step. Points on the edge count as inside.
bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    std::optional<Shape2D> s = LocalShape();
    if (!s) return false;
    // Turning the offset back by the object's angle puts the point in the unrotated frame in which
    // the shape's center is given.
    Vec2 local = Rotate(worldPoint - transform().position().xy(), -PlanarAngle(transform())) - s->center;
    if (s->kind == Shape2D::Kind::Circle) return local.Length() <= s->radius;
    return std::fabs(local.x) <= s->halfExtents.x && std::fabs(local.y) <= s->halfExtents.y;
}

std::optional<Shape2D> BoxCollider2D::LocalShape() const {
    Vec3 scale = transform().lossyScale();
    // Scale is worked into the shape because a Box2D body has only a position and an angle.
    // Extents take its absolute value while the center keeps the sign: at x scale -2 an offset of
    // 1 lands at -2, and the box still has a positive width.
    Vec2 half{std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f};
    Vec2 center{offset.x * scale.x, offset.y * scale.y};
    // A zero or non-finite extent gives no shape at all, while a tiny positive one, such as
    // 0.0004, is raised to 0.001.
    if (!IsFinite(half) || !IsFinite(center) || half.x <= 0 || half.y <= 0) return std::nullopt;
    return Shape2D{Shape2D::Kind::Box, center, {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent)}, 0};
}

std::optional<Shape2D> CircleCollider2D::LocalShape() const {
    Vec3 scale = transform().lossyScale();
    // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 at scale (2, 3)
    // gives 1.5.
    float r = std::fabs(radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
    Vec2 center{offset.x * scale.x, offset.y * scale.y};
    if (!IsFinite(r) || !IsFinite(center) || r <= 0) return std::nullopt;
    return Shape2D{Shape2D::Kind::Circle, center, {}, std::max(r, kMinExtent)};
}

// [SECTION] World: add and remove -----------------------------------------------------------------

Physics2DWorld::Physics2DWorld(Scene& scene) : scene_(&scene), impl_(std::make_unique<Impl>()) {}

Physics2DWorld::~Physics2DWorld() {
    // Objects that outlive the world (moved to another scene) forget it; the b2World frees the rest.
    for (auto& rec : impl_->bodies) {
        if (Rigidbody2D* rb = rec->rigidbody) {
            if (rec->body) rb->velocity_ = FromB2(rec->body->GetLinearVelocity());
            rb->world_ = nullptr;
            rb->body_ = nullptr;
        }
        for (auto& slot : rec->colliders) {
            // The component's destructor calls Remove through any non-null world_, which would by
            // then point at a destroyed world.
            slot.collider->world_ = nullptr;
            slot.collider->body_ = nullptr;
        }
    }
}

Vec2 Physics2DWorld::gravity() const { return FromB2(impl_->world.GetGravity()); }

void Physics2DWorld::SetGravity(Vec2 g) {
    if (!IsFinite(g)) {
        scene_->engine().log.Error("PHYSICS2D: non-finite gravity ignored");
        return;
    }
    impl_->world.SetGravity(ToB2(g));
    // Sleeping bodies are not integrated, so without this they would stay at rest under the new
    // gravity.
    for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

size_t Physics2DWorld::BodyCount() const { return impl_->bodies.size(); }

size_t Physics2DWorld::TouchingPairCount() const { return impl_->contacts.TouchingCount(); }

// Whichever component of an object arrives first creates the record, and the later ones join it.
// No b2Body is created here; that waits for Sync.
void Physics2DWorld::Add(Rigidbody2D& rb) {
    if (rb.world_) return;
    auto it = impl_->byObject.find(&rb.gameObject());
    Physics2DBody* rec = nullptr;
    if (it != impl_->byObject.end()) {
        rec = it->second;
    } else {
        impl_->bodies.push_back(std::make_unique<Physics2DBody>());
        rec = impl_->bodies.back().get();
        rec->object = &rb.gameObject();
        impl_->byObject.emplace(rec->object, rec);
    }
    // The refused component keeps null world_ and body_, so its setters change only its own fields
    // and its destructor has nothing to remove.
    if (rec->rigidbody && rec->rigidbody != &rb) {
        scene_->engine().log.ErrorOnce("rb2d-twice:" + rb.gameObject().name,
                                       "PHYSICS2D: " + rb.gameObject().name + " has two Rigidbody2D; the second is ignored");
        return;
    }
    rec->rigidbody = &rb;
    rec->massDirty = true;
    rb.world_ = this;
    rb.body_ = rec;
    if (rec->body) {
        rec->body->SetLinearVelocity(ToB2(rb.velocity_));
        rec->body->SetAngularVelocity(rb.angularVelocity_ * kDegToRad);
    }
}

void Physics2DWorld::Add(Collider2D& collider) {
    if (collider.world_) return;
    GameObject& object = collider.gameObject();
    Physics2DBody* rec = nullptr;
    if (auto it = impl_->byObject.find(&object); it != impl_->byObject.end()) {
        rec = it->second;
    } else {
        impl_->bodies.push_back(std::make_unique<Physics2DBody>());
        rec = impl_->bodies.back().get();
        rec->object = &object;
        impl_->byObject.emplace(rec->object, rec);
    }
    // Only the collider is set; the next Sync sees built as false and makes the fixture.
    rec->colliders.push_back({&collider});
    rec->massDirty = true;
    collider.world_ = this;
    collider.body_ = rec;
    // Takes in a Rigidbody2D that became active before the scene had a 2D world. This cannot
    // recurse, because adding a Rigidbody2D adds no colliders.
    if (auto* rb = object.GetComponent<Rigidbody2D>(); rb && rb->IsLive() && !rb->world_) Add(*rb);
}

namespace {
// Frees the record once its last component is gone. The pointer may dangle afterwards, so callers
// make this their last use of it. Erasing in place keeps the creation order of the other records.
void DropIfEmpty(Physics2DWorld::Impl& impl, Physics2DBody* rec) {
    if (rec->rigidbody || !rec->colliders.empty()) return;
    if (rec->body) impl.world.DestroyBody(rec->body);
    // The key is read from the record, so this has to come before the erase that frees it.
    impl.byObject.erase(rec->object);
    std::erase_if(impl.bodies, [rec](const auto& r) { return r.get() == rec; });
}
}  // namespace

void Physics2DWorld::Remove(Rigidbody2D& rb) {
    Physics2DBody* rec = rb.body_;
    // The links are cleared first, so a later deactivation or destruction finds no world and does
    // nothing.
    rb.world_ = nullptr;
    rb.body_ = nullptr;
    if (!rec) return;
    if (rec->body) {
        // The motion goes back into the component, with the spin in degrees, so that a body
        // created for it later starts with the same velocities.
        rb.velocity_ = FromB2(rec->body->GetLinearVelocity());
        rb.angularVelocity_ = rec->body->GetAngularVelocity() * kRadToDeg;
    }
    // If colliders remain, the record stays and WantedType turns its body static at the next Sync.
    rec->rigidbody = nullptr;
    rec->massDirty = true;
    DropIfEmpty(*impl_, rec);
}

void Physics2DWorld::Remove(Collider2D& collider) {
    Physics2DBody* rec = collider.body_;
    collider.world_ = nullptr;
    collider.body_ = nullptr;
    if (!rec) return;
    auto it = std::find_if(rec->colliders.begin(), rec->colliders.end(),
                           [&](const auto& s) { return s.collider == &collider; });
    if (it != rec->colliders.end()) {
        // Box2D ends the fixture's contacts here; the pair's exit is found by the next step's diff.
        if (it->fixture) rec->body->DestroyFixture(it->fixture);
        // The order of the remaining slots is kept; it decides which collider of an object
        // OverlapPoint tests first.
        rec->colliders.erase(it);
    }
    rec->massDirty = true;
    DropIfEmpty(*impl_, rec);
}

// [SECTION] World: sync ---------------------------------------------------------------------------

namespace {
// Replaces the slot's fixture with one made from slot.shape. Size, offset and scale changes come
// here, while trigger and material changes go through UpdateFixture.
void BuildFixture(Physics2DBody& rec, Physics2DBody::Slot& slot) {
    if (slot.fixture) {
        rec.body->DestroyFixture(slot.fixture);
        slot.fixture = nullptr;
    }
    // Set even when the shape is empty, so Sync does not come back here until the shape changes.
    slot.built = true;
    if (!slot.shape) return;
    const Collider2D& c = *slot.collider;
    // Both shapes are declared outside the branches because def.shape points at one of them until
    // CreateFixture has copied it.
    b2PolygonShape polygon;
    b2CircleShape circle;
    b2FixtureDef def;
    if (slot.shape->kind == Shape2D::Kind::Box) {
        polygon.SetAsBox(slot.shape->halfExtents.x, slot.shape->halfExtents.y, ToB2(slot.shape->center), 0);
        def.shape = &polygon;
    } else {
        circle.m_p = ToB2(slot.shape->center);
        circle.m_radius = slot.shape->radius;
        def.shape = &circle;
    }
    // A new fixture has no earlier value to keep, so non-finite fields get a fixed fallback;
    // UpdateFixture leaves the current value in place instead.
    auto finiteOr = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
    def.isSensor = c.isTrigger;
    def.friction = std::max(0.0f, finiteOr(c.friction, 0.4f));
    def.restitution = std::clamp(finiteOr(c.restitution, 0.0f), 0.0f, 1.0f);
    def.restitutionThreshold = std::max(0.0f, finiteOr(c.restitutionThreshold, 1.0f));
    def.density = std::max(0.0f, finiteOr(c.density, 1.0f));
    // The way back from a fixture to its collider in CollectTouching and KinematicOverlaps. Remove
    // must destroy the fixture before the collider dies, or this pointer would dangle.
    def.userData.pointer = reinterpret_cast<uintptr_t>(slot.collider);
    slot.fixture = rec.body->CreateFixture(&def);
    // Box2D recomputes the body's mass from density when a fixture is added, which discards the
    // mass taken from the Rigidbody2D.
    rec.massDirty = true;
}

// Field changes that need no new fixture.
void UpdateFixture(Physics2DBody& rec, Physics2DBody::Slot& slot) {
    b2Fixture* f = slot.fixture;
    const Collider2D& c = *slot.collider;
    if (f->IsSensor() != c.isTrigger) f->SetSensor(c.isTrigger);
    if (std::isfinite(c.friction) && f->GetFriction() != c.friction) f->SetFriction(std::max(0.0f, c.friction));
    if (std::isfinite(c.restitution) && f->GetRestitution() != c.restitution)
        f->SetRestitution(std::clamp(c.restitution, 0.0f, 1.0f));
    if (std::isfinite(c.restitutionThreshold) && f->GetRestitutionThreshold() != c.restitutionThreshold)
        f->SetRestitutionThreshold(std::max(0.0f, c.restitutionThreshold));
    if (std::isfinite(c.density) && f->GetDensity() != c.density) {
        f->SetDensity(std::max(0.0f, c.density));
        // SetDensity does not touch the body's mass; ApplyMass has to recompute it.
        rec.massDirty = true;
    }
}

// Gives a dynamic body the mass of its Rigidbody2D, while the colliders' shapes and densities
// still decide the center and how the mass is spread.
void ApplyMass(Physics2DBody& rec, Log& log) {
    rec.massDirty = false;
    // Starts again from the fixtures, so the scaling below does not build on a mass that was
    // scaled before.
    rec.body->ResetMassData();
    Rigidbody2D* rb = rec.rigidbody;
    if (!rb || rec.body->GetType() != b2_dynamicBody) return;
    if (!std::isfinite(rb->mass)) {
        log.ErrorOnce("rb2d-mass:" + rec.object->name,
                      "PHYSICS2D: non-finite mass on " + rec.object->name + "; mass follows the colliders' area");
        return;
    }
    b2MassData md;
    rec.body->GetMassData(&md);
    if (md.mass <= 0) {
        // Box2D leaves a body without usable fixtures massless, and a massless body ignores gravity
        // and forces; it weighs what its Rigidbody2D says, with a unit box's inertia.
        md.mass = rb->mass > 0 ? rb->mass : 1.0f;
        md.center = b2Vec2(0, 0);
        // A 1 by 1 box has m * (1 + 1) / 12 about its center, so mass 3 gives 0.5.
        md.I = md.mass / 6.0f;
        rec.body->SetMassData(&md);
        return;
    }
    // A mass of zero or less leaves the mass that follows from the colliders' area and density.
    if (rb->mass <= 0) return;
    // Inertia is proportional to mass: colliders that weigh 4 under a Rigidbody2D mass of 2 give k
    // = 0.5, which halves I.
    float k = rb->mass / md.mass;
    md.mass = rb->mass;
    md.I *= k;
    rec.body->SetMassData(&md);
}
}  // namespace

// Brings Box2D in line with the transforms and component fields. FixedStep calls it before
// stepping, OverlapPoint and PickAt before testing, so queries see changes made since the last
// step.
void Physics2DWorld::Sync() {
    Log& log = scene_->engine().log;
    std::vector<Physics2DBody*> moved;
    for (auto& owned : impl_->bodies) {
        Physics2DBody& rec = *owned;
        GameObject& object = *rec.object;
        if (&object.scene() != scene_) {
            // Put off until after the loop, because removing a record changes the vector being
            // walked.
            moved.push_back(&rec);
            continue;
        }
        Transform& t = object.transform;
        Vec2 position = t.position().xy();
        float angle = PlanarAngle(t);
        bool poseOk = IsFinite(position) && IsFinite(angle);
        if (!poseOk)
            log.ErrorOnce("rb2d-pose:" + object.name,
                          "PHYSICS2D: " + object.name + " has a non-finite position; its body stays where it was");
        b2BodyType type = rec.WantedType();
        Rigidbody2D* rb = rec.rigidbody;

        if (!rec.body) {
            b2BodyDef def;
            def.type = type;
            // With a non-finite pose a new body starts at the b2BodyDef default, the origin with
            // no turn.
            if (poseOk) {
                def.position = ToB2(position);
                def.angle = angle;
            }
            // Read back as a record by CollectTouching and by FullContacts.
            def.userData.pointer = reinterpret_cast<uintptr_t>(&rec);
            rec.body = impl_->world.CreateBody(&def);
            // Marks the pose as already pushed, so the next Sync does not take it for a teleport.
            rec.syncedPosition = position;
            rec.syncedAngle = angle;
            rec.massDirty = true;
            if (rb) {
                rec.body->SetLinearVelocity(ToB2(rb->velocity_));
                rec.body->SetAngularVelocity(rb->angularVelocity_ * kDegToRad);
            }
        } else {
            if (rec.body->GetType() != type) {
                rec.body->SetType(type);
                // SetType makes Box2D recompute the mass data from the fixtures, so the
                // Rigidbody2D's mass has to be applied again.
                rec.massDirty = true;
            }
            // Moved by game code since the last step: the body follows (a teleport).
            if (poseOk && (position != rec.syncedPosition || angle != rec.syncedAngle)) {
                rec.body->SetTransform(ToB2(position), angle);
                rec.body->SetAwake(true);
                rec.syncedPosition = position;
                rec.syncedAngle = angle;
            }
        }

        if (rb) {
            float gravityScale = std::isfinite(rb->gravityScale) ? rb->gravityScale : 1.0f;
            if (rec.body->GetGravityScale() != gravityScale) {
                rec.body->SetGravityScale(gravityScale);
                // A sleeping body would not react to the new scale until something else woke it.
                rec.body->SetAwake(true);
            }
            if (rec.body->IsFixedRotation() != rb->freezeRotation) {
                rec.body->SetFixedRotation(rb->freezeRotation);
                // SetFixedRotation resets the mass data too, so the mass must be applied again.
                rec.massDirty = true;
            }
            if (rec.body->IsBullet() != rb->continuousCollision) rec.body->SetBullet(rb->continuousCollision);
            // A non-finite drag leaves the last damping in force, and a negative one counts as
            // zero.
            if (std::isfinite(rb->drag)) rec.body->SetLinearDamping(std::max(0.0f, rb->drag));
            if (std::isfinite(rb->angularDrag)) rec.body->SetAngularDamping(std::max(0.0f, rb->angularDrag));
            if (rb->pendingForce_ != Vec2{}) {
                rec.body->ApplyForceToCenter(ToB2(rb->pendingForce_), true);
                // Cleared at once, because queries can run Sync several times before a step and
                // would add the force again.
                rb->pendingForce_ = {};
            }
        } else if (rec.body->IsFixedRotation()) {
            rec.body->SetFixedRotation(false);
        }

        for (auto& slot : rec.colliders) {
            std::optional<Shape2D> shape = slot.collider->LocalShape();
            if (!shape)
                log.ErrorOnce("c2d-size:" + std::to_string(slot.collider->serial()),
                              "PHYSICS2D: a collider on " + object.name +
                                  " has a zero or non-finite size; it collides with nothing");
            // Covers new slots and any change of size, offset or scale, since LocalShape includes
            // the scale.
            if (!slot.built || shape != slot.shape) {
                slot.shape = shape;
                BuildFixture(rec, slot);
            } else if (slot.fixture) {
                UpdateFixture(rec, slot);
            }
        }
        // Runs after the slot loop, so the mass is worked out from the fixtures as they will be in
        // the step.
        if (rec.massDirty) ApplyMass(rec, log);
    }

    // Objects moved to another scene take their components to that scene's world.
    for (Physics2DBody* rec : moved) {
        Rigidbody2D* rb = rec->rigidbody;
        // Copied first, because Remove edits the record's collider list and may free the record
        // itself.
        std::vector<Collider2D*> colliders;
        for (auto& s : rec->colliders) colliders.push_back(s.collider);
        GameObject& object = *rec->object;
        for (Collider2D* c : colliders) Remove(*c);
        if (rb) Remove(*rb);  // the record is gone after this
        Physics2DWorld& other = object.scene().System<Physics2DWorld>();
        // Everything is removed before the first Add, because adding a collider also takes in its
        // object's Rigidbody2D if that has no world. The Add of rb below then returns early; it
        // does the work when no live collider remains.
        for (Collider2D* c : colliders)
            if (c->IsLive()) other.Add(*c);
        if (rb && rb->IsLive()) other.Add(*rb);
    }
}

// [SECTION] World: step and callbacks -------------------------------------------------------------

namespace {
// Kinematic bodies never touch static or kinematic ones in Box2D; their trigger overlaps (and,
// when asked, their solid ones) are found here with exact shape tests.
class KinematicOverlaps final : public b2QueryCallback {
public:
    KinematicOverlaps(physics_internal::ContactTracker<Collider2D, Payload2D>& tracker, b2Fixture* fixture)
        : tracker_(tracker), fixture_(fixture) {}

    // Called for fixtures whose broad-phase box meets the query box; returning true continues the
    // query.
    bool ReportFixture(b2Fixture* other) override {
        b2Body* a = fixture_->GetBody();
        b2Body* b = other->GetBody();
        // Pairs with a dynamic body are already in Box2D's own contact list, and colliders of one
        // body do not meet each other.
        if (a == b || b->GetType() == b2_dynamicBody) return true;
        bool trigger = fixture_->IsSensor() || other->IsSensor();
        // A solid pair counts when at least one side is kinematic and has useFullKinematicContacts
        // set.
        if (!trigger && !FullContacts(a) && !FullContacts(b)) return true;
        // Broad-phase boxes are larger than the shapes, so the exact test decides. Child index 0
        // is enough, as polygons and circles have a single child.
        if (!b2TestOverlap(fixture_->GetShape(), 0, other->GetShape(), 0, a->GetTransform(), b->GetTransform()))
            return true;
        auto* ca = reinterpret_cast<Collider2D*>(fixture_->GetUserData().pointer);
        auto* cb = reinterpret_cast<Collider2D*>(other->GetUserData().pointer);
        tracker_.Touching(*ca, ca->serial(), *cb, cb->serial(), trigger, [&] {
            Payload2D p;
            p.velocityA = FromB2(a->GetLinearVelocity());
            p.velocityB = FromB2(b->GetLinearVelocity());
            return p;
        });
        return true;
    }

private:
    static bool FullContacts(b2Body* body) {
        auto* rec = reinterpret_cast<Physics2DBody*>(body->GetUserData().pointer);
        return body->GetType() == b2_kinematicBody && rec && rec->rigidbody && rec->rigidbody->useFullKinematicContacts;
    }
    physics_internal::ContactTracker<Collider2D, Payload2D>& tracker_;
    b2Fixture* fixture_;
};
}  // namespace

namespace {
// One side of a pair event: the receiver `self` hears about `other`; `selfIsA` orients the payload.
void Deliver(bool enter, bool trigger, Collider2D& self, Collider2D& other, const Payload2D& p, bool selfIsA) {
    // An earlier callback of the same step may have deactivated the receiver.
    if (!self.IsLive()) return;
    Ref<Collider2D> otherRef(other);
    if (trigger) {
        physics_internal::CallBehaviours(self.gameObject(), enter ? "OnTriggerEnter2D" : "OnTriggerExit2D",
                                         [&](Behaviour& b) {
                                             // Looked up again for each behaviour, since the one
                                             // before may have destroyed the other collider.
                                             Collider2D* o = otherRef.Get();
                                             if (!o) return;
                                             if (enter)
                                                 b.OnTriggerEnter2D(*o);
                                             else
                                                 b.OnTriggerExit2D(*o);
                                         });
        return;
    }
    Collision2D collision;
    collision.collider = otherRef;
    collision.gameObject = Ref<GameObject>(other.gameObject());
    collision.rigidbody = Ref<Rigidbody2D>(other.gameObject().GetComponent<Rigidbody2D>());
    collision.thisCollider = Ref<Collider2D>(self);
    if (enter) {
        // The receiver gets a normal pointing from the other collider towards itself. If A falls
        // at (0, -5) onto a resting B, normalAToB is (0, -1): A hears normal (0, 1) and relative
        // velocity (0, 5), B hears (0, -1) and (0, -5).
        Vec2 normal = selfIsA ? -p.normalAToB : p.normalAToB;
        for (Vec2 point : p.points) collision.contacts.push_back({point, normal});
        collision.relativeVelocity = selfIsA ? p.velocityB - p.velocityA : p.velocityA - p.velocityB;
    } else {
        // An exit uses the velocities at delivery time, not the stored payload; an object without
        // a Rigidbody2D counts as at rest.
        auto velocityOf = [](Collider2D& c) {
            Rigidbody2D* rb = c.gameObject().GetComponent<Rigidbody2D>();
            return rb ? rb->velocity() : Vec2{};
        };
        collision.relativeVelocity = velocityOf(other) - velocityOf(self);
    }
    physics_internal::CallBehaviours(self.gameObject(), enter ? "OnCollisionEnter2D" : "OnCollisionExit2D",
                                     [&](Behaviour& b) {
                                         if (enter)
                                             b.OnCollisionEnter2D(collision);
                                         else
                                             b.OnCollisionExit2D(collision);
                                     });
}
}  // namespace

// The order matters: push changes in, note the velocities, step, write poses back, collect
// touching pairs, and only then call game code, which may add or remove bodies.
void Physics2DWorld::FixedStep(float dt) {
    Sync();
    for (auto& rec : impl_->bodies)
        if (rec->body) rec->preStepVelocity = rec->body->GetLinearVelocity();
    // Iteration counts below 1 are raised to 1, so the solver makes at least one pass.
    impl_->world.Step(dt, std::max(1, velocityIterations), std::max(1, positionIterations));
    WriteBack();
    CollectTouching();

    // Game code runs from here on: every target is re-checked before each call.
    for (auto& e : impl_->contacts.EndStep()) {
        Collider2D* a = e.touch.a.Get();
        Collider2D* b = e.touch.b.Get();
        if (!a || !b) continue;  // a destroyed partner: nothing left to report
        Deliver(e.enter, e.touch.trigger, *a, *b, e.touch.payload, true);
        // The first delivery may have destroyed either collider, so both are looked up again
        // before the other side hears of the event.
        a = e.touch.a.Get();
        b = e.touch.b.Get();
        if (a && b) Deliver(e.enter, e.touch.trigger, *b, *a, e.touch.payload, false);
    }
}

void Physics2DWorld::WriteBack() {
    for (auto& owned : impl_->bodies) {
        Physics2DBody& rec = *owned;
        // A step does not move static bodies, so their transforms stay in the hands of game code.
        if (!rec.body || rec.body->GetType() == b2_staticBody || &rec.object->scene() != scene_) continue;
        Vec2 p = FromB2(rec.body->GetPosition());
        // This angle can hold full turns, while syncedAngle comes from atan2. The remainder below
        // folds the difference, so 0.1 + 2 pi against 0.1 does not count as a turn.
        float angle = rec.body->GetAngle();
        // A body that fell asleep this step still moved in it, so compare poses, not awake flags.
        bool turned = std::fabs(std::remainder(angle - rec.syncedAngle, 2 * kPi)) > 1e-6f;
        if (p == rec.syncedPosition && !turned) continue;
        Transform& t = rec.object->transform;
        // The physics is flat, so the object keeps its own depth.
        t.SetPosition({p.x, p.y, t.position().z});
        // A body that only moved keeps its rotation untouched, including any tilt about x or y; a
        // real turn replaces it with a rotation about z alone.
        if (turned) t.SetRotation(Quat::AngleAxis(angle * kRadToDeg, {0, 0, 1}));
        // Read back what the transform holds, so that the next sync sees no move of its own.
        rec.syncedPosition = t.position().xy();
        rec.syncedAngle = PlanarAngle(t);
    }
}

// Runs after the step and reports the touching pairs to the tracker, first from Box2D's contact
// list and then from the kinematic overlap tests.
void Physics2DWorld::CollectTouching() {
    auto& tracker = impl_->contacts;
    // The solver has already changed the body's velocity by now, so the one saved before the step
    // is used.
    auto preStep = [](b2Body* body) {
        auto* rec = reinterpret_cast<Physics2DBody*>(body->GetUserData().pointer);
        return FromB2(rec ? rec->preStepVelocity : body->GetLinearVelocity());
    };
    for (b2Contact* c = impl_->world.GetContactList(); c; c = c->GetNext()) {
        // The list also holds pairs whose bounding boxes meet but whose shapes do not.
        if (!c->IsTouching()) continue;
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        auto* ca = reinterpret_cast<Collider2D*>(fa->GetUserData().pointer);
        auto* cb = reinterpret_cast<Collider2D*>(fb->GetUserData().pointer);
        bool trigger = fa->IsSensor() || fb->IsSensor();
        tracker.Touching(*ca, ca->serial(), *cb, cb->serial(), trigger, [&] {
            Payload2D p;
            p.velocityA = preStep(fa->GetBody());
            p.velocityB = preStep(fb->GetBody());
            // Box2D computes no manifold for sensors, so a trigger pair has no points or normal.
            if (!trigger) {
                b2WorldManifold wm;
                c->GetWorldManifold(&wm);
                // Only the first pointCount entries of the world manifold are valid: one when a
                // circle is involved, up to two between boxes.
                int n = c->GetManifold()->pointCount;
                for (int i = 0; i < n; ++i) p.points.push_back(FromB2(wm.points[i]));
                p.normalAToB = FromB2(wm.normal);
            }
            return p;
        });
    }
    // Box2D makes no contacts for kinematic bodies against static or kinematic ones, so each
    // kinematic fixture is queried here. Two overlapping kinematic bodies are met twice, once from
    // each side.
    for (auto& rec : impl_->bodies) {
        if (!rec->body || rec->body->GetType() != b2_kinematicBody) continue;
        for (b2Fixture* f = rec->body->GetFixtureList(); f; f = f->GetNext()) {
            KinematicOverlaps query(tracker, f);
            impl_->world.QueryAABB(&query, f->GetAABB(0));
        }
    }
}

// [SECTION] World: queries and picking ------------------------------------------------------------

Collider2D* Physics2DWorld::OverlapPoint(Vec2 worldPoint, bool includeTriggers) {
    if (!IsFinite(worldPoint)) return nullptr;
    Sync();
    // Newest record first, so where objects overlap the later-made one is returned; within an
    // object the collider added first wins.
    for (auto it = impl_->bodies.rbegin(); it != impl_->bodies.rend(); ++it)
        for (auto& slot : (*it)->colliders)
            if (slot.fixture && (includeTriggers || !slot.fixture->IsSensor()) && slot.fixture->TestPoint(ToB2(worldPoint)))
                return slot.collider;
    return nullptr;
}

SceneSystem::Pick Physics2DWorld::PickAt(Vec2 screenPoint) {
    Camera* camera = Camera::Main(scene_->engine());
    // Without a main camera or any bodies there is nothing to hit, so the Sync is spared.
    if (!camera || impl_->bodies.empty()) return {};
    Sync();
    Ray ray = camera->ScreenPointToRay(screenPoint);
    // A ray almost parallel to the z planes would make the division below blow up.
    if (!IsFinite(ray.origin) || !IsFinite(ray.direction) || std::fabs(ray.direction.z) < 1e-6f) return {};
    Pick best;
    for (auto& rec : impl_->bodies) {
        if (&rec->object->scene() != scene_) continue;
        // Each object is tested in the plane of its own z: a ray from z -10 with direction z 1
        // meets an object at z 0 at distance 10.
        float distance = (rec->object->transform.position().z - ray.origin.z) / ray.direction.z;
        // The object's plane lies behind the start of the ray.
        if (distance < 0) continue;
        b2Vec2 p = ToB2(ray.GetPoint(distance).xy());
        for (auto& slot : rec->colliders) {
            if (!slot.fixture || (!pickIncludesTriggers && slot.fixture->IsSensor())) continue;
            // at equal distance the later-made object wins: it is the one drawn on top by default
            if (slot.fixture->TestPoint(p) && (!best.object || distance <= best.distance)) best = {rec->object, distance};
        }
    }
    return best;
}

}  // namespace sundral
