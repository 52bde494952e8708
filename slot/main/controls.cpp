// OlvarSlots' controls: the pointer (and the Space key) pressing the machine's buttons through a
// ray from its camera, the call of the operation a button names, the pressed and greyed looks,
// the line and bet controls with their wrap-around, and the Lobby and Settings buttons.
#include <algorithm>
#include <string>

#include "core/camera.h"
#include "core/engine.h"
#include "core/physics3d.h"
#include "core/sprite.h"
#include "flow/scene_names.h"
#include "profile/user_data.h"
#include "slot/main/olvar_slots.h"

namespace sundral {

namespace {

// How far a press reaches into the scene, world units.
constexpr float kPressReach = 100;
constexpr Color kDarkened{0.5f, 0.5f, 0.5f, 1};
constexpr Color kLit{1, 1, 1, 1};
constexpr std::string_view kLobbyScene = scenes::kLobby;

void ShowLook(const OlvarSlots::ButtonInfo& button, const std::shared_ptr<Sprite>& look) {
    if (!look) return;
    if (auto* picture = button.sprite->GetComponent<SpriteRenderer>()) picture->sprite = look;
}

void Tint(const OlvarSlots::ButtonInfo& button, Color colour) {
    auto* picture = button.sprite->GetComponent<Renderer>();
    if (!picture) return;
    const Color now = picture->material().color;
    if (now.r != colour.r || now.g != colour.g || now.b != colour.b || now.a != colour.a)
        picture->material().color = colour;
}

bool Shown(const Ref<GameObject>& panel) { return panel && panel->IsActiveSelf(); }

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
    // A press that the on-screen UI takes (a panel's button over the machine) is not also a
    // press of the button under it.
    for (const auto& claims : engine().pointerBlockers)
        if (claims(position)) return;
    Camera* camera = gameObject().GetComponent<Camera>();
    if (!camera) return;
    const auto hit = Physics::Raycast(engine(), camera->ScreenPointToRay(position), kPressReach);
    if (!hit || !hit->gameObject) return;
    // A button reached by the press may rebuild the table (a scene load); walk a copy.
    const std::vector<ButtonInfo> buttons = buttonInfo;
    for (const ButtonInfo& button : buttons)
        if (button.sprite && button.sprite.Get() == hit->gameObject.Get()) PressButton(button);
}

void OlvarSlots::PressButton(const ButtonInfo& button) {
    ShowLook(button, button.buttonDown);
    if (button.functionType == ButtonFunction::Spin) {
        // while free spins are pending the button only looks pressed
        if (!userData || userData->scattersLeft == 0) Spin(float(lineCount) * BetPerLine());
        return;
    }
    Invoke(ButtonOperationName(button.functionType), 0);
}

void OlvarSlots::SpinButton() {
    if (!userData || userData->scattersLeft == 0) Spin(float(lineCount) * BetPerLine());
}

void OlvarSlots::ButtonsUp() {
    for (const ButtonInfo& button : buttonInfo)
        if (button.sprite) ShowLook(button, button.buttonUp);
}

void OlvarSlots::DarkenButtons() {
    for (const ButtonInfo& button : buttonInfo) {
        if (!button.sprite) continue;
        const ButtonFunction type = button.functionType;
        if (type == ButtonFunction::PayTable || type == ButtonFunction::Settings || type == ButtonFunction::Lobby)
            continue;
        Tint(button, kDarkened);
    }
}

void OlvarSlots::LightenButtons() {
    for (const ButtonInfo& button : buttonInfo)
        if (button.sprite) Tint(button, kLit);
}

// ---------------------------------------------------------------------------------------------
// Lines and bet
// ---------------------------------------------------------------------------------------------

bool OlvarSlots::BetControlsLocked() const {
    return spinning || (userData && (userData->inBonusGame || userData->scatterSpinning));
}

int OlvarSlots::TopBetStep() const {
    // a maxBet beyond the bet table would step onto bets that do not exist
    if (betAmounts.empty()) return 0;
    return std::clamp(maxBet, 0, int(betAmounts.size()) - 1);
}

void OlvarSlots::IncreaseLines() {
    if (BetControlsLocked()) return;
    const int paylines = int(linesInfo.lineInfo.size());
    if (paylines == 0) return;
    lineCount = lineCount < paylines ? std::max(lineCount + 1, 1) : 1;
    UpdateText();
    SetVisuals();
}

void OlvarSlots::DecreaseLines() {
    if (BetControlsLocked()) return;
    const int paylines = int(linesInfo.lineInfo.size());
    if (paylines == 0) return;
    lineCount = lineCount >= 2 ? std::min(lineCount - 1, paylines) : paylines;
    UpdateText();
    SetVisuals();
}

void OlvarSlots::IncreaseBet() {
    if (BetControlsLocked() || !userData) return;
    const int step = BetStep();
    userData->currentBet = float(step < TopBetStep() ? step + 1 : 0);
    UpdateText();
}

void OlvarSlots::DecreaseBet() {
    if (BetControlsLocked() || !userData) return;
    const int step = BetStep();
    userData->currentBet = float(step > 0 ? step - 1 : TopBetStep());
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
    GenerateLineInfo();
    LightIcons();
    for (int i = 0; i < int(lineParentObjects_.size()); ++i)
        if (GameObject* drawing = lineParentObjects_[size_t(i)].Get()) drawing->SetActive(i < lineCount);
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
