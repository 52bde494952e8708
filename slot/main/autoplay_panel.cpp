// Autoplay from the UI on "Plumtide" (see autoplay_panel.h): what asks the player, when the
// machine takes a spin, and the run's spins followed through the reels' motion.
#include "slot/main/autoplay_panel.h"

#include "core/engine.h"
#include "profile/user_data.h"
#include "slot/main/olvar_slots.h"
#include "slot/main/spin_press.h"
#include "slot/shared/controls.h"

namespace sundral {

using machine::Shown;

std::optional<std::string> AutoplayPanel::Question(const OlvarSlots& m, const UserData& p) {
    if (Shown(m.BonusSpinPanel)) return "BONUS-SPIN OFFER";
    if (Shown(m.DoubleWinPanel)) return "DOUBLE-PAYOUT OFFER";
    if (Shown(m.isOutofMoney)) return "OUT OF COINS";
    if (Shown(m.RateUs)) return "RATE-US QUESTION";
    if (Shown(m.QuitPanel)) return "QUIT QUESTION";
    if (Shown(m.NoInternetPanel)) return "NO CONNECTION";
    if (p.inExternalBonusGame) return "BONUS GAME";
    if (p.inBonusGame || m.picks > 0) return "PICK BONUS";
    return std::nullopt;
}

bool AutoplayPanel::TakesSpin(const OlvarSlots& m, const UserData& p) {
    // a level-up banner holds spins through `spinning`; a bonus announced by the last spin
    // (tempBonusState) or running holds them, and so does a free-spin series
    return m.HasStarted() && !m.spinning && !ReelsMoving(m) && !m.PressesBlocked() && p.scattersLeft == 0 &&
           !p.scatterSpinning && !p.inBonusGame && !p.inExternalBonusGame && m.tempBonusState == 0 && m.picks == 0;
}

bool AutoplayPanel::MachineReady() {
    const OlvarSlots* m = machine.Get();
    return m && m->userData && m->HasStarted();
}

std::optional<std::string> AutoplayPanel::MachineQuestion() { return Question(*machine, *machine->userData); }

bool AutoplayPanel::MachineTakesSpin() { return TakesSpin(*machine, *machine->userData); }

double AutoplayPanel::Balance() { return double(machine->userData->coins); }

double AutoplayPanel::SpinCost() { return double(machine->lineCount) * double(machine->BetPerLine()); }

std::optional<Vec2> AutoplayPanel::SpinPoint() { return SpinButtonPoint(engine(), *machine); }

bool AutoplayPanel::PlayerPressedSpin() { return SpinPressedThisFrame(engine(), *machine); }

bool AutoplayPanel::HudShown() {
    // the pick game covers the machine: the button goes with the machine's own
    return !machine->userData->inBonusGame;
}

void AutoplayPanel::TrackSpins() {
    OlvarSlots& m = *machine;
    UserData& p = *m.userData;
    const bool moving = ReelsMoving(m);
    if (moving && !reelsWereMoving_) {
        if (awaitingPress_) {
            // the run's press started this spin
            OwnSpinStarted();
            seriesStarted_ = false;
            bonusGameAtStart_ = p.bonusGame;
        } else if (!spinOpen_ && !p.scatterSpinning) {
            PlayerSpinStarted();
        }
    }
    if (!moving && reelsWereMoving_ && spinOpen_) {
        // a spin of the run stopped (the paid one or a free spin of its series): its line wins count
        spinWin_ += double(m.SpinTotal());
        const bool bonus = p.bonusGame != bonusGameAtStart_ || p.inBonusGame || m.picks > 0 || m.tempBonusState > 0;
        bonusGameAtStart_ = p.bonusGame;
        const bool series = !seriesStarted_ && p.scattersLeft > 0;
        seriesStarted_ = seriesStarted_ || series;
        if (!(bonus && OpenSpinStartedFeature("BONUS GAME")) && series) OpenSpinStartedFeature("FREE SPINS");
    }
    reelsWereMoving_ = moving;
}

AutoSpinPanelLayout PlumtideAutoplayLayout() {
    return {
        .autoButton = {306, 655, 84, 44},
        .status = {270, 701, 180, 34},
        .featureCaption = "STOP WHEN FREE SPINS\nOR A BONUS GAME START",
        .note = "A free-spin series plays out and counts as one win. Offers, bonus games and every question stop autoplay.",
    };
}

}  // namespace sundral
