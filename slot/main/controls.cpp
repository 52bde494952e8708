// OlvarSlots' controls: the pointer (and the Space key) pressing the machine's buttons, the line
// and bet controls with their guard, and the Lobby button. The press by ray, the call a button
// makes, its looks and the wrap-arounds are the shared controls (slot/shared/controls.h).
#include <algorithm>
#include <string>

#include "core/camera.h"
#include "core/engine.h"
#include "core/physics3d.h"
#include "core/sprite.h"
#include "flow/scene_names.h"
#include "profile/user_data.h"
#include "slot/main/olvar_slots.h"
#include "slot/shared/controls.h"

namespace sundral {

using machine::Shown;

namespace {

constexpr std::string_view kLobbyScene = scenes::kLobby;


}  // namespace

// ---------------------------------------------------------------------------------------------
// Pointer and keys
// ---------------------------------------------------------------------------------------------

bool OlvarSlots::PressesBlocked() const {
    if (userData && userData->inBonusGame) return true;
    return Shown(BonusSpinPanel) || Shown(QuitPanel) || Shown(DoubleWinPanel) || Shown(boostPanel) ||
           Shown(isOutofMoney);
}

void OlvarSlots::HandlePointer() {
    const Input& in = input();
    if (in.GetMouseButtonDown()) {
        mouseButtonDown = true;
        if (!PressesBlocked()) Click(in.mousePosition());
        if (userData && userData->inBonusGame && picks > 0 && !userData->inExternalBonusGame)
            ClickBonus(in.mousePosition());
    }
    if (in.GetMouseButtonUp()) {
        mouseButtonDown = false;
        ButtonsUp();
    }
    // A desktop player's Space is a press of the Spin button, held until the key comes up.
    if (in.GetKeyDown(Key::Space) && !PressesBlocked())
        for (const ButtonInfo& button : buttonInfo)
            if (button.functionType == ButtonFunction::Spin && button.sprite && button.sprite->IsActiveInHierarchy()) {
                PressButton(button);
                break;
            }
    if (in.GetKeyUp(Key::Space) && !mouseButtonDown) ButtonsUp();
}

void OlvarSlots::Click(Vec2 position) {
    Camera* camera = gameObject().GetComponent<Camera>();
    if (!camera) return;
    machine::PressButtonsOn(*this, buttonInfo, machine::PressedObject(engine(), *camera, position), true,
                            [this] { SpinButton(); });
}

void OlvarSlots::PressButton(const ButtonInfo& button) {
    machine::ShowLook(button, button.buttonDown);
    machine::CallButton(*this, button, [this] { SpinButton(); });
}

void OlvarSlots::SpinButton() {
    // while free spins are pending the button only looks pressed
    if (!userData || userData->scattersLeft == 0) Spin(float(lineCount) * BetPerLine());
}

void OlvarSlots::ButtonsUp() { machine::ButtonsUp(buttonInfo); }

void OlvarSlots::DarkenButtons() { machine::DarkenButtons(buttonInfo); }

void OlvarSlots::LightenButtons() { machine::LightenButtons(buttonInfo); }

// ---------------------------------------------------------------------------------------------
// Lines and bet
// ---------------------------------------------------------------------------------------------

bool OlvarSlots::BetControlsLocked() const {
    return spinning || (userData && (userData->inBonusGame || userData->scatterSpinning));
}

int OlvarSlots::TopBetStep() const { return machine::TopBetStep(maxBet, betAmounts); }

void OlvarSlots::IncreaseLines() {
    if (BetControlsLocked()) return;
    const int paylines = int(linesInfo.lineInfo.size());
    if (paylines == 0) return;
    lineCount = machine::NextLineCount(lineCount, paylines);
    UpdateText();
    SetVisuals();
}

void OlvarSlots::DecreaseLines() {
    if (BetControlsLocked()) return;
    const int paylines = int(linesInfo.lineInfo.size());
    if (paylines == 0) return;
    lineCount = machine::PreviousLineCount(lineCount, paylines);
    UpdateText();
    SetVisuals();
}

void OlvarSlots::IncreaseBet() {
    if (BetControlsLocked() || !userData) return;
    const int step = BetStep();
    userData->currentBet = float(machine::NextBetStep(step, TopBetStep()));
    UpdateText();
}

void OlvarSlots::DecreaseBet() {
    if (BetControlsLocked() || !userData) return;
    const int step = BetStep();
    userData->currentBet = float(machine::PreviousBetStep(step, TopBetStep()));
    UpdateText();
}

void OlvarSlots::MaxBet() {
    if (BetControlsLocked() || !userData) return;
    lineCount = int(linesInfo.lineInfo.size());
    userData->currentBet = float(TopBetStep());
    // the displays and line drawings show the new choice even when the spin is refused
    UpdateText();
    SetVisuals();
    Spin(float(lineCount) * BetPerLine());
}

void OlvarSlots::SetVisuals() {
    displayWinningLine = false;
    displayWinningEffects = false;
    // the last winning line's squares would stay, with the new line drawn through them
    HideSquares();
    GenerateLineInfo();
    LightIcons();
    machine::ShowActivePaylines(lineParentObjects_, lineCount);
}

// ---------------------------------------------------------------------------------------------
// Leaving for the lobby
// ---------------------------------------------------------------------------------------------

void OlvarSlots::Lobby() {
    // held like the leaderboard while anything is in play: leaving would lose it
    if (spinning) return;
    if (userData && (userData->inBonusGame || userData->scatterSpinning || userData->scattersLeft > 0)) return;
    SaveData();
    engine().LoadScene(kLobbyScene);
}

}  // namespace sundral
