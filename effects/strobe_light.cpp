// The strobe's flicker.
#include "effects/strobe_light.h"

#include "core/light.h"

namespace sundral {

void StrobeLight::Start() { StartSequence(Flicker()); }

Sequence StrobeLight::Flicker() {
    while (true) {
        // looked up on each phase: a light removed meanwhile ends the flicker
        Light* light = gameObject().GetComponent<Light>();
        if (!light) co_return;
        light->SetEnabled(false);
        co_await Wait(time);
        if (!(light = gameObject().GetComponent<Light>())) co_return;
        light->SetEnabled(true);
        co_await Wait(time);
    }
}

const CallTable* StrobeLight::Calls() const {
    static const CallTable table =
        CallTable::Of<StrobeLight>({{"Flicker", &StrobeLight::Flicker}}, Behaviour::Calls());
    return &table;
}

}  // namespace sundral
