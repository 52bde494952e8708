// DropSlots' controls, displays and paylines: the press by ray (no pressed look on this
// machine), Space and Escape, the line and bet controls with their guard, MaxBet, the pay table,
// Lobby, the four displays, the payline anchors from the machine's data and their drawings, and
// the numbered boxes of the GUI pass. All of it over the shared machine parts.
#include "slot/cascade/drop_slots.h"

#include <algorithm>

#include "core/camera.h"
#include "core/engine.h"
#include "core/gui.h"
#include "core/text_mesh.h"
#include "flow/scene_names.h"
#include "profile/user_data.h"
#include "slot/shared/controls.h"
#include "slot/shared/displays.h"
#include "slot/shared/paylines.h"

namespace sundral {

using machine::Shown;

namespace {

// Anchors sit half a unit in front of the board, so the lines are drawn over the symbols.
constexpr float kAnchorDepth = -0.5f;
// The lead-in starts half a unit from the number box towards the board; the last segment runs
// five units past the outermost column. Drawn from the right, both open ends lie half a unit
// behind the line's plane instead of in front of it.
constexpr machine::PaylineShape kCascadePaylineShape{
    .leadInFromLeft = {0.5f, 0, -0.5f},
    .leadInFromRight = {-0.5f, 0, 0.5f},
    .runOffRight = {5, 0, -0.5f},
    .runOffLeft = {-5, 0, 0.5f},
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Pointer and keys
// ---------------------------------------------------------------------------------------------

void DropSlots::HandlePointer() {
    const Input& in = input();
    // A panel of our features takes the presses (its shade covers the machine) and Space.
    if (FeaturePanelShown()) return;
    // The pay table is closed by any press; the press reaches nothing else.
    if (Paytable && Paytable->IsActiveSelf()) {
        if (in.GetMouseButtonDown()) PaytableClose();
        return;
    }
    if (in.GetMouseButtonDown()) Click(in.mousePosition());
    // A desktop player's Space presses the Spin button.
    if (in.GetKeyDown(Key::Space)) SpinButton();
}

bool DropSlots::FeaturePanelShown() const { return std::any_of(featurePanels.begin(), featurePanels.end(), Shown); }

void DropSlots::HandleBackKey() {
    if (!input().GetKeyDown(Key::Escape)) return;
    if (auto own = std::find_if(featurePanels.begin(), featurePanels.end(), Shown); own != featurePanels.end())
        return (*own)->SetActive(false);
    if (Paytable && Paytable->IsActiveSelf()) return PaytableClose();
    // a running autoplay stops on the key and keeps the player here
    if (featureTookBackKey && featureTookBackKey()) return;
    // back to the lobby only with nothing in play
    if (!dropping && !spinning && !generatingSymbols && FreeSpinsLeft() == 0) Lobby();
}

void DropSlots::Click(Vec2 position) {
    Camera* camera = gameObject().GetComponent<Camera>();
    if (!camera) return;
    machine::PressButtonsOn(*this, buttonInfo, machine::PressedObject(engine(), *camera, position), false,
                            [this] { SpinButton(); });
}

void DropSlots::SpinButton() {
    // while free spins are pending the Spin button does nothing
    if (FreeSpinsLeft() == 0) StartSequence(Spin(float(lineCount) * BetPerLine()));
}

void DropSlots::DarkenButtons() { machine::DarkenButtons(buttonInfo); }

void DropSlots::LightenButtons() { machine::LightenButtons(buttonInfo); }

// ---------------------------------------------------------------------------------------------
// Lines and bet
// ---------------------------------------------------------------------------------------------

namespace {

bool Locked(const DropSlots& m) { return m.spinning || m.dropping || m.FreeSpinsLeft() > 0; }

}  // namespace

void DropSlots::IncreaseLines() {
    const int paylines = int(linesInfo.lineInfo.size());
    if (Locked(*this) || paylines == 0) return;
    lineCount = machine::NextLineCount(lineCount, paylines);
    UpdateText();
    SetVisuals();
}

void DropSlots::DecreaseLines() {
    const int paylines = int(linesInfo.lineInfo.size());
    if (Locked(*this) || paylines == 0) return;
    lineCount = machine::PreviousLineCount(lineCount, paylines);
    UpdateText();
    SetVisuals();
}

void DropSlots::IncreaseBet() {
    if (Locked(*this)) return;
    currentBet = machine::NextBetStep(currentBet, machine::TopBetStep(maxBet, betAmounts));
    UpdateText();
}

void DropSlots::DecreaseBet() {
    if (Locked(*this)) return;
    currentBet = machine::PreviousBetStep(currentBet, machine::TopBetStep(maxBet, betAmounts));
    UpdateText();
}

void DropSlots::MaxBet() {
    if (Locked(*this)) return;
    lineCount = int(linesInfo.lineInfo.size());
    currentBet = machine::TopBetStep(maxBet, betAmounts);
    // the new choice stays, and shows, even when the spin is refused
    UpdateText();
    StartSequence(Spin(float(lineCount) * BetPerLine()));
}

void DropSlots::SetVisuals() {
    displayWinningEffects = false;
    machine::ShowActivePaylines(lineParentObjects_, lineCount);
}

// ---------------------------------------------------------------------------------------------
// The pay table and the lobby
// ---------------------------------------------------------------------------------------------

void DropSlots::PayTable() {
    if (Paytable) Paytable->SetActive(true);
}

void DropSlots::PaytableClose() {
    if (Paytable) Paytable->SetActive(false);
}

void DropSlots::Lobby() { engine().LoadScene(scenes::kLobby); }

// ---------------------------------------------------------------------------------------------
// Displays
// ---------------------------------------------------------------------------------------------

void DropSlots::UpdateText() { machine::UpdateDisplays(*this, displayInfo, log()); }

void DropSlots::UpdateLineCount(TextMesh& text) { text.text = machine::LineCountText(lineCount); }

void DropSlots::UpdateBetAmount(TextMesh& text) { text.text = machine::BetAmountText(BetPerLine()); }

void DropSlots::UpdateTotalBet(TextMesh& text) { text.text = machine::TotalBetText(lineCount, BetPerLine()); }

void DropSlots::UpdateTotalWin(TextMesh& text) { text.text = machine::TotalWinText(totalPayout); }

// ---------------------------------------------------------------------------------------------
// Paylines
// ---------------------------------------------------------------------------------------------

void DropSlots::GenerateLineInfo() {
    // 1. The anchors are the machine's data, not the symbols' places.
    for (size_t f = 0; f < linePositions.size(); ++f)
        linePositions[f] = {elbowPositions[f].x, elbowPositions[f].y, kAnchorDepth};
    // 2.
    machine::PrepareAndDrawPaylines(lineParentObjects_, linesInfo,
                                    [this](int i, bool fromTheLeft) { fromTheLeft ? LineVisuals(i) : ReverseLineVisuals(i); });
}

void DropSlots::LineVisuals(int ID) {
    machine::DrawPaylineAt(lineParentObjects_, linesInfo, ID, linePositions, true, kCascadePaylineShape);
}

void DropSlots::ReverseLineVisuals(int ID) {
    machine::DrawPaylineAt(lineParentObjects_, linesInfo, ID, linePositions, false, kCascadePaylineShape);
}

void DropSlots::GenerateNewLine() {
    if (!lines) lines = scene().CreateObject("LineManager");
    machine::MakeLineDrawing(scene(), "NewLine", lines.Get());
}

void DropSlots::OnGUI() {
    Gui& gui = engine().Module<Gui>();
    if (Camera* camera = gameObject().GetComponent<Camera>()) numberBoxes_.Draw(engine(), gui, *camera, linesInfo);
    gui.SetColor(Color::White());
}

}  // namespace sundral
