// Lights. The software renderer has no lighting model; a light is drawn as an additive glow at
// its position, its radius from the range (and the cone angle for a spot light), its strength from
// the intensity. Switching it off (SetEnabled(false)) hides the glow.
#pragma once

#include "core/object.h"

namespace sundral {

enum class LightType { Spot, Directional, Point, Area };

class Light : public Component {
public:
    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1;
    // world units
    float range = 2;
    // full cone angle in degrees (spot lights)
    float spotAngle = 30;

    // World radius of the glow: the range, narrowed for a spot light by its cone.
    float GlowRadius() const;
    // Colour of the glow's centre: colour × intensity, alpha clamped to 0..1.
    Color GlowColor() const;
};

}  // namespace sundral
