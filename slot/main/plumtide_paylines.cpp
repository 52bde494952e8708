// The paylines' drawings of the scene "Plumtide": made hidden, in the shape the machine draws
// (slot/shared/paylines.h), sorted over the reel frame so a line crosses the window's edges
// visibly; and the numbered boxes on both sides of the frame, part of the machine's view.
#include "slot/main/plumtide_paylines.h"

#include "core/line_renderer.h"
#include "core/scene.h"
#include "slot/main/olvar_slots.h"
#include "slot/rules/machine_config.h"
#include "slot/shared/paylines.h"

namespace sundral {

namespace {

// over the reel frame (12), under the highlight squares the machine makes (15)
constexpr int kPaylineOrder = 14;
// the number boxes sit on the frame's sides, over the lines that start at them
constexpr int kNumberBoxOrder = 16;

}  // namespace

void BuildPlumtidePaylines(Scene& scene, const MachineConfig& config) {
    GameObject& root = scene.CreateObject("Paylines");
    for (const LineInfo& line : config.linesInfo.lineInfo) {
        if (line.lineParent.empty() || scene.FindIncludingInactive(line.lineParent)) continue;
        GameObject& drawing = machine::MakeLineDrawing(scene, line.lineParent, &root);
        for (int piece = machine::kLeadIn; piece < machine::kLineSegmentCount; ++piece)
            if (LineRenderer* drawer = machine::LineDrawingPiece(drawing, piece)) drawer->sortingOrder = kPaylineOrder;
    }
    GameObject& boxes = scene.CreateObject("Line Numbers");
    machine::BuildNumberBoxes(scene, boxes, config.linesInfo, OlvarSlots::kViewPixelsPerUnit, kNumberBoxOrder);
}

}  // namespace sundral
