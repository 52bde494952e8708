// The light control's colour ramp, its per-frame write and its sliders.
#include "effects/light_control.h"

#include "core/engine.h"
#include "core/gui.h"
#include "core/light.h"

namespace sundral {

Color LightControl::ColorPick(float c) {
    if (c <= 1) return {1, c, 0, 1};
    if (c <= 2) return {2 - c, 1, 0, 1};
    if (c <= 3) return {0, 1, c - 2, 1};
    if (c <= 4) return {0, 4 - c, 1, 1};
    return {c - 4, 0, 1, 1};
}

void LightControl::Update(float) {
    Light* light = gameObject().GetComponent<Light>();
    if (!light) return;
    light->color = ColorPick(light_color);
    light->intensity = light_intensity;
    if (light->type == LightType::Spot) light->spotAngle = light_spotangle;
}

void LightControl::OnGUI() {
    Light* light = gameObject().GetComponent<Light>();
    if (!light) return;
    Gui& gui = engine().Module<Gui>();
    // raw screen pixels, whatever matrix an earlier script left for this frame
    const GuiMatrix previous = gui.matrix();
    gui.SetMatrix({});
    light_intensity = gui.HorizontalSlider(kIntensitySlider, light_intensity, 0, 1);
    light_color = gui.HorizontalSlider(kColorSlider, light_color, 0, 5);
    if (light->type == LightType::Spot) light_spotangle = gui.HorizontalSlider(kSpotAngleSlider, light_spotangle, 20, 50);
    gui.SetMatrix(previous);
}

}  // namespace sundral
