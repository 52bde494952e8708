// StrobeLight: the light on its object goes off and on forever, `time` seconds each way,
// starting with an off phase on its first frame.
#pragma once

#include <string_view>

#include "core/behaviour.h"

namespace sundral {

class StrobeLight : public Behaviour {
public:
    // seconds per half-period
    float time = 0.5f;

    void Start() override;
    // Off, wait `time`, on, wait `time`, for as long as the object lives (and has a light).
    virtual Sequence Flicker();

    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "StrobeLight"; }
};

}  // namespace sundral
