// LightControl, a tuning aid for the gallery: every frame the light on its object takes its
// colour from `light_color` (ColorPick), its intensity and, for a spot light, its cone angle; on
// every GUI pass sliders in raw screen pixels set the three fields. With no light it does nothing.
#pragma once

#include <string_view>

#include "core/behaviour.h"
#include "core/math.h"

namespace sundral {

class LightControl : public Behaviour {
public:
    float light_intensity = 0.5f;
    // a position 0 … 5 along red → yellow → green → cyan → blue → magenta
    float light_color = 0.5f;
    // degrees
    float light_spotangle = 30;

    // The sliders' rectangles (x, y, width, height, screen pixels) and ranges.
    static constexpr Rect kIntensitySlider{50, 25, 100, 30};
    static constexpr Rect kColorSlider{50, 75, 100, 30};
    static constexpr Rect kSpotAngleSlider{50, 125, 100, 30};

    // The colour at position c: (1, c, 0) up to 1, (2 − c, 1, 0) up to 2, (0, 1, c − 2) up to 3,
    // (0, 4 − c, 1) up to 4, (c − 4, 0, 1) above; each bound belongs to the lower range; alpha 1.
    static Color ColorPick(float c);

    void Update(float deltaTime) override;
    void OnGUI() override;
    std::string_view ClassName() const override { return "LightControl"; }
};

}  // namespace sundral
