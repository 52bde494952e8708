// OlvarSlots' paylines: the anchor points measured from the reels' visible cells, and the
// operations that ready and draw every line through the shared payline drawing
// (slot/shared/paylines.h); the GUI pass with the number boxes, outlined GUI text, and the
// authoring aid that makes an empty drawing.
#include <string>

#include "core/camera.h"
#include "core/engine.h"
#include "core/gui.h"
#include "core/scene.h"
#include "slot/main/olvar_slots.h"
#include "slot/shared/paylines.h"

namespace sundral {

namespace {

// Anchors sit this far in front of the cells, so a line is drawn over the symbols.
constexpr Vec3 kAnchorLift{0, 0, -0.5f};

// The GUI of the pass under way, for the static outlined text (the GUI pass is the only user).
Gui* guiOfThePass = nullptr;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Anchors, materials and drawings
// ---------------------------------------------------------------------------------------------

void OlvarSlots::GenerateLineInfo() {
    // 1. The visible cells of the reels at rest (at a spin's start: the previous spin's reels,
    //    whose rows lie where the new ones will stop). A reel that is missing keeps its anchors.
    for (int r = 0; r < kReelCount && r < int(reelInfo.size()); ++r) {
        const auto& strip = reelInfo[size_t(r)].slotOrder;
        for (int j = 0; j < kRowCount; ++j) {
            const int cell = int(strip.size()) - 1 - j;
            if (cell < 0 || !strip[size_t(cell)].sprite) continue;
            linePositions[size_t(kRowCount * r + j)] = strip[size_t(cell)].sprite->transform.position() + kAnchorLift;
        }
    }

    // 2. Every line with a drawing; one without is skipped whole.
    machine::PrepareAndDrawPaylines(lineParentObjects_, linesInfo,
                                    [this](int i, bool fromTheLeft) { fromTheLeft ? LineVisuals(i) : ReverseLineVisuals(i); });
}

machine::PaylineShape OlvarSlots::ReelPaylineShape() const {
    // A line begins at its box's inner edge, towards the reels and the viewer, and stops at the
    // window's edge: half a cell and half the space between reels past the outermost anchor
    // (running on, it crossed the other column of boxes).
    const float box = machine::NumberBoxHalfWidth(linesInfo, kViewPixelsPerUnit);
    const float cellHalf =
        reelInfo.empty() || reelInfo[0].slotOrder.empty() ? 0.5f : reelInfo[0].slotOrder[0].size.x / 2;
    const float edge = cellHalf + reelSpaceX / 2;
    return {.leadInFromLeft = {box, 0, -0.5f},
            .leadInFromRight = {-box, 0, -0.5f},
            .runOffRight = {edge, 0, 0},
            .runOffLeft = {-edge, 0, 0}};
}

void OlvarSlots::LineVisuals(int ID) {
    machine::DrawPaylineAt(lineParentObjects_, linesInfo, ID, linePositions, true, ReelPaylineShape());
}

void OlvarSlots::ReverseLineVisuals(int ID) {
    machine::DrawPaylineAt(lineParentObjects_, linesInfo, ID, linePositions, false, ReelPaylineShape());
}

// ---------------------------------------------------------------------------------------------
// The GUI pass: the pick bonus's chest values. The paylines' number boxes are objects of the
// machine's view (BuildNumberBoxes), so they scale and fade with it and stay under the panels.
// ---------------------------------------------------------------------------------------------

void OlvarSlots::OnGUI() {
    Gui& gui = engine().Module<Gui>();
    guiOfThePass = &gui;
    DrawChestValues();
    gui.SetColor(Color::White());
    guiOfThePass = nullptr;
}

void OlvarSlots::DrawOutline(Rect position, std::string_view text, Color outColor) {
    Gui* gui = guiOfThePass;
    if (!gui) return;
    GUIStyle style = gui->CurrentSkin().label;
    style.alignment = TextAnchor::MiddleCenter;
    const Color remembered = gui->color();
    gui->SetColor(outColor);
    for (Vec2 d : {Vec2{-1, 0}, Vec2{1, 0}, Vec2{0, -1}, Vec2{0, 1}})
        gui->Label({position.x + d.x, position.y + d.y, position.width, position.height}, text, style);
    gui->SetColor(remembered);
    gui->Label(position, text, style);
}

// ---------------------------------------------------------------------------------------------
// Authoring aid: an empty drawing of the right shape
// ---------------------------------------------------------------------------------------------

void OlvarSlots::CreateLine() { generatingLine = true; }

void OlvarSlots::GenerateNewLine() {
    if (!lines) lines = scene().CreateObject("LineManager");
    machine::MakeLineDrawing(scene(), "NewLine", lines.Get());
    generatingLine = false;
}

}  // namespace sundral
