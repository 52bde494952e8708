// Pickup: on its first frame the collider on its object (2D or 3D) becomes a trigger; a body that
// carries a character movement controller and enters it removes the pick-up's object. Any other
// body is ignored.
#pragma once

#include <string_view>

#include "core/behaviour.h"

namespace sundral {

// Marks an object as moved by a character movement controller (the controllers themselves are no
// part of the game). The gallery's walker carries one.
class CharacterMovement : public Component {};

class Pickup : public Behaviour {
public:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerEnter2D(Collider2D& other) override;
    std::string_view ClassName() const override { return "Pickup"; }

protected:
    // Removes the pick-up at the end of the frame when `body` is a character's.
    void Touched(GameObject& body, GameObject* attachedBody);
};

}  // namespace sundral
