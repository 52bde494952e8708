// OlvarSlots' bonus rotation: every trigger advances it and starts the game in turn (the pick
// bonus here, four external games in scenes of their own, launched in scene_exits.cpp); and the
// double-up button's offer, which blinks until the next spin.
#include "slot/main/olvar_slots.h"

#include "core/sprite.h"
#include "profile/user_data.h"

namespace sundral {

namespace {

// The games of the rotation, in turn.
constexpr int kPickBonus = 1;
constexpr int kWheelGame = 2;
constexpr int kMemoryGame = 3;
constexpr int kDiceGame = 4;
constexpr int kHorseRace = 5;
constexpr float kBlinkSeconds = 0.3f;

void ShowLook(machine::ButtonInfo& button, const std::shared_ptr<Sprite>& look) {
    if (!button.sprite) return;
    if (auto* picture = button.sprite->GetComponent<SpriteRenderer>()) picture->sprite = look;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The rotation
// ---------------------------------------------------------------------------------------------

void OlvarSlots::SetNextBonus() {
    if (!userData) return;
    int& game = userData->bonusGame;
    game += 1;
    // A stored value outside the rotation (a damaged store) restarts it rather than skipping
    // triggers until it counts back into range.
    if (game > kHorseRace || game < kPickBonus) game = kPickBonus;
}

void OlvarSlots::CallBonus() {
    if (!userData) return;
    SetNextBonus();
    switch (userData->bonusGame) {
        case kPickBonus:
            picks = tempBonusState;
            StartSequence(BonusFade());
            break;
        case kWheelGame: StartSequence(Wheel()); break;
        case kMemoryGame: StartSequence(Memory()); break;
        case kDiceGame: StartSequence(Dice()); break;
        case kHorseRace: StartSequence(HorceRace()); break;
        default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// The double-up offer
// ---------------------------------------------------------------------------------------------

void OlvarSlots::OfferDoubleUp() {
    if (!userData) return;
    if (size_t(kDoubleUpButtonIndex) < buttonInfo.size()) {
        ButtonInfo& button = buttonInfo[size_t(kDoubleUpButtonIndex)];
        // A blink still under way has put its lit look in buttonUp: the looks it remembered are
        // the button's own.
        if (winBetBlinking && tempButtonUp) {
            button.buttonUp = tempButtonUp;
            button.buttonDown = tempButtonDown;
        }
        tempButtonUp = button.buttonUp;
        tempButtonDown = button.buttonDown;
    }
    userData->winDoubleBet = true;
    StartSequence(BlinkWinBet());
}

Sequence OlvarSlots::BlinkWinBet() {
    if (size_t(kDoubleUpButtonIndex) >= buttonInfo.size()) co_return;
    // A newer offer's blink takes over from this one.
    const int cycle = ++winBetBlinkCycle;
    winBetBlinking = true;
    auto offered = [this] { return userData && userData->winDoubleBet; };
    {
        ButtonInfo& button = buttonInfo[size_t(kDoubleUpButtonIndex)];
        if (button.sprite) button.sprite->SetActive(offered());
    }
    while (true) {
        if (cycle != winBetBlinkCycle || size_t(kDoubleUpButtonIndex) >= buttonInfo.size()) co_return;
        ButtonInfo& button = buttonInfo[size_t(kDoubleUpButtonIndex)];
        if (!offered()) {
            if (button.sprite) button.sprite->SetActive(false);
            // the offer ended: the button keeps its own looks for the next one
            if (tempButtonUp) {
                button.buttonUp = tempButtonUp;
                button.buttonDown = tempButtonDown;
                ShowLook(button, button.buttonUp);
            }
            winBetBlinking = false;
            co_return;
        }
        if (winBetButtonLight) {
            if (winBetButtonUpLight) button.buttonUp = winBetButtonUpLight;
            ShowLook(button, button.buttonUp);
            winBetButtonLight = false;
        } else {
            if (tempButtonUp) button.buttonUp = tempButtonUp;
            ShowLook(button, button.buttonUp);
            winBetButtonLight = true;
        }
        co_await sundral::Wait(kBlinkSeconds);
    }
}

void OlvarSlots::setDefaultButtonLeaderBoard() {
    if (size_t(kDoubleUpButtonIndex) < buttonInfo.size()) {
        ButtonInfo& button = buttonInfo[size_t(kDoubleUpButtonIndex)];
        // never offered in this scene: the button keeps the looks it has
        if (tempButtonUp) {
            button.buttonUp = tempButtonUp;
            button.buttonDown = tempButtonDown;
        }
        ShowLook(button, button.buttonUp);
    }
    if (userData) userData->winDoubleBet = false;
}

}  // namespace sundral
