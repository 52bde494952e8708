// The explosion of a winning symbol: a template of one short particle burst that removes its
// own object once the burst is over (effects/ has no self-removing particle behaviour yet, so
// the cascade machine brings this small one).
#pragma once

#include <memory>

#include "core/behaviour.h"
#include "core/scene.h"

namespace sundral {

struct Sprite;

// Destroys its object when the particle emitter on it has stopped and its last particle is gone.
class SpentExplosion : public Behaviour {
public:
    void Update(float deltaTime) override;
    std::string_view ClassName() const override { return "SpentExplosion"; }
};

// The template DropSlots copies at every exploding symbol: a non-looping burst drawn with
// `spark` at `sortingOrder`, carrying a SpentExplosion.
ObjectTemplate CascadeExplosionTemplate(std::shared_ptr<Sprite> spark, int sortingOrder);

}  // namespace sundral
