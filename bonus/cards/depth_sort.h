// On the card table's camera: transparent objects are sorted by their distance along the view
// axis, so the stacked cards and their frames draw in order however far off-centre they lie.
#pragma once

#include <string_view>

#include "core/behaviour.h"

namespace sundral::cards {

class DepthSort : public Behaviour {
public:
    void Awake() override;
    std::string_view ClassName() const override { return "DepthSort"; }
};

}  // namespace sundral::cards
