// The pick-up's trigger and its removal.
#include "effects/pickup.h"

#include "core/engine.h"
#include "core/physics2d.h"
#include "core/physics3d.h"

namespace sundral {

// Makes the object's own colliders triggers, then leads both the 3D and the 2D enter callback into
// one check, Touched, which destroys this object when a character comes in.
void Pickup::Start() {
    if (auto* collider = gameObject().GetComponent<Collider>()) collider->isTrigger = true;
    if (auto* collider = gameObject().GetComponent<Collider2D>()) collider->isTrigger = true;
}

void Pickup::OnTriggerEnter(Collider& other) {
    Rigidbody* body = other.attachedRigidbody();
    Touched(other.gameObject(), body ? &body->gameObject() : nullptr);
}

void Pickup::OnTriggerEnter2D(Collider2D& other) {
    Rigidbody2D* body = other.attachedRigidbody();
    Touched(other.gameObject(), body ? &body->gameObject() : nullptr);
}

void Pickup::Touched(GameObject& body, GameObject* attachedBody) {
    // The collider that entered may sit on another object than the rigidbody that moves it, so
    // both are asked; `attachedBody` is null for a collider without a rigidbody.
    const bool character = body.GetComponent<CharacterMovement>() ||
                           (attachedBody && attachedBody->GetComponent<CharacterMovement>());
    if (character) engine().Destroy(gameObject());
}

}  // namespace sundral
