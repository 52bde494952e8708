// The sorting order of a mesh renderer or a 3D text label.
#include "effects/change_sorting_order.h"

#include "core/log.h"
#include "core/mesh.h"
#include "core/text_mesh.h"

namespace sundral {

void ChangeSortingOrder::Start() {
    Renderer* renderer = gameObject().GetComponent<MeshRenderer>();
    if (!renderer) renderer = gameObject().GetComponent<TextMesh>();
    if (!renderer) {
        log().Warning("EFFECTS: ChangeSortingOrder on " + gameObject().name + " has no mesh renderer; it does nothing");
        return;
    }
    renderer->sortingOrder = kSortingOrder;
}

}  // namespace sundral
