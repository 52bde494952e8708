// A die's physics reading: whether it still rolls, the point straight above its centre where a
// ray meets it (in its own coordinates) and, every frame it rests, the face that is up.
// Die_d6 and Die_d10 give the face directions.
#pragma once

#include <string_view>

#include "bonus/dice/dice_rules.h"
#include "core/behaviour.h"

namespace sundral {

class Die : public Behaviour {
public:
    // the face up; 0 until a face has been read
    int value = 0;
    // where a ray from straight above met the die, in its own coordinates, normalised
    Vec3 localHitNormalized;
    // per-axis tolerance when matching a face
    float validMargin = 0.45f;

    // The squared speed, or else the squared angular speed, is at least 0.1.
    bool rolling() const;
    // Casts from the die's position + (0, 2s, 0) straight down, reach 3s, against its own
    // collider (s the length of its scale); on a hit keeps localHitNormalized.
    bool localHit();
    void GetValue();
    bool valid(float t, float v) const { return WithinMargin(t, v, validMargin); }
    virtual Vec3 HitVector(int side) const;

    // every frame at rest with a hit: the value is read again, so a first reading taken while the
    // die still settles into the floor is corrected on the next frames
    void Update(float deltaTime) override;
    std::string_view ClassName() const override { return "Die"; }
};

class Die_d6 : public Die {
public:
    Vec3 HitVector(int side) const override { return D6HitVector(side); }
    std::string_view ClassName() const override { return "Die_d6"; }
};

class Die_d10 : public Die {
public:
    Vec3 HitVector(int side) const override { return D10HitVector(side); }
    std::string_view ClassName() const override { return "Die_d10"; }
};

}  // namespace sundral
