// Reading a die at rest.
#include "bonus/dice/die.h"

#include "core/camera.h"
#include "core/physics3d.h"

namespace sundral {

namespace {
// While a die's body is slow enough, each frame casts a ray from above to find the point on its
// collider that faces up, then stores the face whose direction matches that point as the value.
constexpr float kRestingSquaredSpeed = 0.1f;
}  // namespace

Vec3 Die::HitVector(int) const { return {}; }

bool Die::rolling() const {
    auto* body = gameObject().GetComponent<Rigidbody>();
    if (!body) return false;
    return body->velocity().SqrLength() >= kRestingSquaredSpeed || body->angularVelocity().SqrLength() >= kRestingSquaredSpeed;
}

bool Die::localHit() {
    auto* collider = gameObject().GetComponent<Collider>();
    if (!collider) return false;
    const Transform& t = transform();
    const float s = t.localScale.Length();
    // At scale (1, 1, 1) s is about 1.73, so the ray starts 3.46 above the centre, well outside a
    // unit cube whose corners lie 0.87 away.
    const Ray ray{t.position() + Vec3{0, 2 * s, 0}, {0, -1, 0}};
    const auto hit = collider->Raycast(ray, 3 * s);
    if (!hit) return false;
    localHitNormalized = t.InverseTransformPoint(hit->point).Normalized();
    return true;
}

void Die::GetValue() {
    value = FaceUp(localHitNormalized, [this](int side) { return HitVector(side); }, validMargin);
}

void Die::Update(float) {
    if (!rolling() && localHit()) GetValue();
}

}  // namespace sundral
