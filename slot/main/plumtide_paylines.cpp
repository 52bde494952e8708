// The paylines' drawings of the scene "Plumtide": made hidden, in the shape the machine draws
// (slot/shared/paylines.h), sorted over the reel frame so a line crosses the window's edges
// visibly; and the numbered boxes on both sides of the frame, part of the machine's view.
#include "slot/main/plumtide_paylines.h"
#include "slot/main/plumtide_draw_order.h"

#include "core/line_renderer.h"
#include "core/scene.h"
#include "slot/main/olvar_slots.h"
#include "slot/rules/machine_config.h"
#include "slot/shared/paylines.h"

namespace sundral {

void BuildPlumtidePaylines(Scene& scene, const MachineConfig& config) {
    machine::MakeLineDrawings(scene, config.linesInfo.lineInfo, "Paylines", plumtide::kPayline);
    GameObject& boxes = scene.CreateObject("Line Numbers");
    machine::BuildNumberBoxes(scene, boxes, config.linesInfo, OlvarSlots::kViewPixelsPerUnit, plumtide::kNumberBox);
}

}  // namespace sundral
