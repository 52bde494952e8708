// The card table camera's sort mode.
#include "bonus/cards/depth_sort.h"

#include "core/camera.h"
#include "core/engine.h"

namespace sundral::cards {

void DepthSort::Awake() {
    if (auto* camera = gameObject().GetComponent<Camera>()) camera->transparencySortMode = TransparencySortMode::Orthographic;
}

}  // namespace sundral::cards
