// A label's clip that rises and fades once each time the label is shown, and then hides it:
// the wheel's animated balance change.
#pragma once

#include "core/behaviour.h"
#include "core/math.h"

namespace sundral {

class RiseAndFade : public Behaviour {
public:
    // seconds the clip lasts
    float duration = 1.2f;
    // reference pixels the label rises over the clip
    float rise = 40;

    void OnEnable() override;
    void Update(float deltaTime) override;
    std::string_view ClassName() const override { return "RiseAndFade"; }

private:
    float elapsed_ = 0;
    // where the label sits, and its colour, when the clip starts
    Rect home_;
    Color colour_;
    bool captured_ = false;
};

}  // namespace sundral
