// OlvarSlots' win banners and coin shower: the five-of-a-kind banner, the big-win banner with the
// spin's total, and the coins that rain while the shown balance counts up to the real one.
#include "slot/main/olvar_slots.h"

#include "core/number_text.h"
#include "core/particles.h"
#include "core/text_mesh.h"
#include "profile/user_data.h"
#include "slot/shared/displays.h"

namespace sundral {

namespace {

// How long each banner stays up, seconds.
constexpr float kFiveOfKindSeconds = 2.1f;
constexpr float kBigWinSeconds = 3;

}  // namespace

// Shown instead of the big-win banner (the end of the spin picks one of the two).
Sequence OlvarSlots::ShowFiveOfKind() {
    if (fiveOfKind) fiveOfKind->SetActive(true);
    co_await sundral::Wait(kFiveOfKindSeconds);
    if (fiveOfKind) fiveOfKind->SetActive(false);
}

Sequence OlvarSlots::ShowBigWin(double payout) {
    if (bigWinText) bigWinText->text = FloatText(float(payout));
    if (bigWin) bigWin->SetActive(true);
    co_await sundral::Wait(kBigWinSeconds);
    if (bigWin) bigWin->SetActive(false);
}

// While the winning effects run the shower follows the count-up: coins fall while the shown
// balance is still on its way and stop once it has arrived.
void OlvarSlots::UpdateCoinShower() {
    if (displayWinningEffects && coinShower && userData) machine::FollowCountUp(*coinShower, *userData);
}

}  // namespace sundral
