// ChangeSortingOrder: on its first frame the mesh renderer on its object (a 3D text label is one)
// is drawn at sorting order 16, over the sprites below that order. An object without a mesh
// renderer is logged once and left alone.
#pragma once

#include <string_view>

#include "core/behaviour.h"

namespace sundral {

class ChangeSortingOrder : public Behaviour {
public:
    static constexpr int kSortingOrder = 16;

    void Start() override;
    std::string_view ClassName() const override { return "ChangeSortingOrder"; }
};

}  // namespace sundral
