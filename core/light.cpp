// Light glow size and colour.
#include "core/light.h"

#include <cmath>

namespace sundral {

float Light::GlowRadius() const {
    if (type == LightType::Spot) return range * std::clamp(std::tan(spotAngle * 0.5f * kDegToRad), 0.1f, 1.0f);
    if (type == LightType::Directional) return 0;
    return range;
}

// Intensity above 1 brightens the colour but never raises alpha.
Color Light::GlowColor() const {
    float k = std::max(0.0f, intensity);
    return {std::min(1.0f, color.r * k), std::min(1.0f, color.g * k), std::min(1.0f, color.b * k),
            Clamp01(color.a * std::min(1.0f, k))};
}

}  // namespace sundral
