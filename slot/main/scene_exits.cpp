// OlvarSlots' operations that the paylines, controls, free spins, pick bonus, bonus rotation
// and boosts fill in; until then each is called from its place in the spin cycle and does nothing.
#include "slot/main/olvar_slots.h"

namespace sundral {

// ---------------------------------------------------------------------------------------------
// Bonus rotation, external games and scene exits
// ---------------------------------------------------------------------------------------------

// Filled in with the bonus rotation and scene exits.
void OlvarSlots::CreditExternalGameResult() {}

// Filled in with the bonus rotation and scene exits.
Sequence OlvarSlots::ExternalBonusFade() { co_return; }

// Filled in with the bonus rotation and scene exits.
void OlvarSlots::EndExternalBonusGame() {}

// Filled in with the bonus rotation and scene exits.
void OlvarSlots::HideUserData() {}

// Filled in with the bonus rotation and scene exits.
void OlvarSlots::ShowUserData() {}

// Filled in with the bonus rotation and scene exits.
void OlvarSlots::Double() {}

// Filled in with the bonus rotation and scene exits.
void OlvarSlots::LeaderBoard() {}

// Filled in with the bonus rotation and scene exits.
void OlvarSlots::CollectBonus() {}

// Filled in with the bonus rotation and scene exits.
Sequence OlvarSlots::ShowCollectBonus() { co_return; }

// Filled in with the bonus rotation and scene exits.
void OlvarSlots::SaveData() {}

// ---------------------------------------------------------------------------------------------
// Operations nothing in this machine calls
// ---------------------------------------------------------------------------------------------

// Saved data is read by the profile itself; returning to the machine needs nothing more here.
void OlvarSlots::GetSavedData() {}

Sequence OlvarSlots::Wait(float second) { co_await sundral::Wait(second); }

}  // namespace sundral
