// A horizontal slider made of the UI kit's parts, for the settings panels of both machines: a
// track, its filled part, a knob and a see-through button over them that takes the press. While
// the press is held the value follows the pointer; it changes in whole steps.
#pragma once

#include <functional>
#include <string>

#include "core/behaviour.h"
#include "core/ui.h"

namespace sundral {

class UiKit;

class UiSlider : public Behaviour {
public:
    Ref<UIButton> hit;
    Ref<UIImage> fill;
    Ref<UIImage> knob;
    Ref<UIText> label;
    // the slider's rectangle in its parent (where the knob travels)
    Rect area;
    // 0..1, in `steps` steps
    float value = 1;
    int steps = 100;
    // the label's text for a value (default: a whole percentage, "80 %")
    std::function<std::string(float)> labelText;
    // heard at every change while the press is held, then once more when it is released
    UIEvent<float> onValueChanged;
    UIEvent<float> onReleased;

    // Sets the value (snapped to a step) and shows it; the listeners hear nothing.
    void SetValue(float v);

    void Update(float deltaTime) override;
    std::string_view ClassName() const override { return "UiSlider"; }

private:
    void Show();
    bool held_ = false;
};

// A slider over `rect` of `parent`, on an object named `name`.
UiSlider& BuildSlider(UiKit& kit, GameObject& parent, std::string name, Rect rect);

}  // namespace sundral
