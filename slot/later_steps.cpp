// OlvarSlots' operations that the paylines, controls, free spins, pick bonus, bonus rotation
// and boosts fill in; until then each is called from its place in the spin cycle and does nothing.
#include "slot/olvar_slots.h"

namespace sundral {

// ---------------------------------------------------------------------------------------------
// Paylines and the winning-line display
// ---------------------------------------------------------------------------------------------

// Filled in with the payline display.
void OlvarSlots::GenerateLineInfo() {}

// Filled in with the payline display.
void OlvarSlots::GenerateNewLine() {}

// Filled in with the payline display.
void OlvarSlots::LineVisuals(int /*ID*/) {}

// Filled in with the payline display.
void OlvarSlots::ReverseLineVisuals(int /*ID*/) {}

// Filled in with the payline display.
void OlvarSlots::CreateLine() {}

// Filled in with the payline display.
Sequence OlvarSlots::ChangeWiningLine() { co_return; }

// Filled in with the payline display.
void OlvarSlots::IncWinningLineCount() {}

// Filled in with the payline display.
void OlvarSlots::HideAllLines() {}

// Filled in with the payline display.
void OlvarSlots::AnimateLineIcons() {}

// Filled in with the payline display.
void OlvarSlots::DarkIcons() {}

// Filled in with the payline display.
void OlvarSlots::LightIcons() {}

// Filled in with the payline display.
Sequence OlvarSlots::AnimateIcon(int /*r*/, int /*s*/) { co_return; }

// Filled in with the payline display.
void OlvarSlots::CutLine(int /*r*/) {}

// Filled in with the payline display.
Vec3 OlvarSlots::CutSize(Vec3 /*center*/, Vec3 /*end*/, float /*x*/, float /*y*/) { return {}; }

// Filled in with the payline display.
void OlvarSlots::MakeSquares() {}

// Filled in with the payline display.
void OlvarSlots::MakeSquareLines(int /*n*/) {}

// Filled in with the payline display.
void OlvarSlots::HideSquares() {}

// Filled in with the payline display.
void OlvarSlots::OnGUI() {}

// Filled in with the payline display.
void OlvarSlots::BlinkWinningLine(float /*deltaTime*/) {}

// ---------------------------------------------------------------------------------------------
// Controls, bet and lines, panels
// ---------------------------------------------------------------------------------------------

// Filled in with the controls and panels.
void OlvarSlots::HandlePointer() {}

// Filled in with the controls and panels.
void OlvarSlots::Click(Vec2 /*position*/) {}

// Filled in with the controls and panels.
void OlvarSlots::ButtonsUp() {}

// Filled in with the controls and panels.
void OlvarSlots::DarkenButtons() {}

// Filled in with the controls and panels.
void OlvarSlots::LightenButtons() {}

// Filled in with the controls and panels.
void OlvarSlots::IncreaseLines() {}

// Filled in with the controls and panels.
void OlvarSlots::DecreaseLines() {}

// Filled in with the controls and panels.
void OlvarSlots::SetVisuals() {}

// Filled in with the controls and panels.
void OlvarSlots::IncreaseBet() {}

// Filled in with the controls and panels.
void OlvarSlots::DecreaseBet() {}

// Filled in with the controls and panels.
void OlvarSlots::MaxBet() {}

// Filled in with the controls and panels.
void OlvarSlots::PayTable() {}

// Filled in with the controls and panels.
void OlvarSlots::PaytableOpen() {}

// Filled in with the controls and panels.
void OlvarSlots::PaytableClose() {}

// Filled in with the controls and panels.
void OlvarSlots::ClosePayTable() {}

// Filled in with the controls and panels.
void OlvarSlots::Boost() {}

// Filled in with the controls and panels.
void OlvarSlots::quitboostpanel() {}

// Filled in with the controls and panels.
void OlvarSlots::rateuson() {}

// Filled in with the controls and panels.
void OlvarSlots::rateusoff() {}

// Filled in with the controls and panels.
void OlvarSlots::CloseInternetPanel() {}

// Filled in with the controls and panels.
void OlvarSlots::No() {}

// Filled in with the controls and panels.
void OlvarSlots::Yes() {}

// Filled in with the controls and panels.
void OlvarSlots::PrivacyPolicy() {}

// Filled in with the controls and panels.
void OlvarSlots::HandleBackKey() {}

// ---------------------------------------------------------------------------------------------
// Scatters and free spins
// ---------------------------------------------------------------------------------------------

// Filled in with free spins.
void OlvarSlots::DriveFreeSpins() {}

// Filled in with free spins.
void OlvarSlots::EngageScatters() {}

// Filled in with free spins.
void OlvarSlots::AwardFreeSpins() {}

// Filled in with free spins.
void OlvarSlots::EndFreeSpinSeries() {}

// Filled in with free spins.
Sequence OlvarSlots::ShowBigFreeSpin(int /*scattersLeft*/) { co_return; }

// Filled in with free spins.
void OlvarSlots::SetFreeSpinBack() {}

// Filled in with free spins.
void OlvarSlots::ReSetFreeSpinBack() {}

// ---------------------------------------------------------------------------------------------
// Pick-a-chest bonus
// ---------------------------------------------------------------------------------------------

// Filled in with the pick bonus.
void OlvarSlots::FadeBonusObjects(float /*deltaTime*/) {}

// Filled in with the pick bonus.
Sequence OlvarSlots::BonusFade() { co_return; }

// Filled in with the pick bonus.
void OlvarSlots::ClickBonus(Vec2 /*position*/) {}

// Filled in with the pick bonus.
Sequence OlvarSlots::CheckPicks() { co_return; }

// Filled in with the pick bonus.
Sequence OlvarSlots::EndBonusGame() { co_return; }

// Filled in with the pick bonus.
void OlvarSlots::RandomArrangement(std::vector<float>& /*values*/) {}

// Filled in with the pick bonus.
void OlvarSlots::CloseChest() {}

// Filled in with the pick bonus.
void OlvarSlots::BonusSpinWin() {}

// ---------------------------------------------------------------------------------------------
// Bonus rotation, external games and scene exits
// ---------------------------------------------------------------------------------------------

// Filled in with the bonus rotation and scene exits.
void OlvarSlots::CreditExternalGameResult() {}

// Filled in with the bonus rotation and scene exits.
void OlvarSlots::CallBonus() {}

// Filled in with the bonus rotation and scene exits.
void OlvarSlots::SetNextBonus() {}

// Filled in with the bonus rotation and scene exits.
Sequence OlvarSlots::Wheel() { co_return; }

// Filled in with the bonus rotation and scene exits.
Sequence OlvarSlots::Memory() { co_return; }

// Filled in with the bonus rotation and scene exits.
Sequence OlvarSlots::Dice() { co_return; }

// Filled in with the bonus rotation and scene exits.
Sequence OlvarSlots::HorceRace() { co_return; }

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
void OlvarSlots::OfferDoubleUp() {}

// Filled in with the bonus rotation and scene exits.
Sequence OlvarSlots::BlinkWinBet() { co_return; }

// Filled in with the bonus rotation and scene exits.
void OlvarSlots::setDefaultButtonLeaderBoard() {}

// Filled in with the bonus rotation and scene exits.
void OlvarSlots::CollectBonus() {}

// Filled in with the bonus rotation and scene exits.
Sequence OlvarSlots::ShowCollectBonus() { co_return; }

// Filled in with the bonus rotation and scene exits.
void OlvarSlots::SaveData() {}

// Filled in with the bonus rotation and scene exits.
void OlvarSlots::VideoAds() {}

// Filled in with the bonus rotation and scene exits.
void OlvarSlots::InterstitialAds() {}

// ---------------------------------------------------------------------------------------------
// Boosts, offers, level-up and win banners
// ---------------------------------------------------------------------------------------------

// Filled in with the boosts, offers and banners.
void OlvarSlots::RestoreBoosts() {}

// Filled in with the boosts, offers and banners.
void OlvarSlots::CountDownBoosts(float /*deltaTime*/) {}

// Filled in with the boosts, offers and banners.
void OlvarSlots::UpdateCoinShower() {}

// Filled in with the boosts, offers and banners.
void OlvarSlots::Doublepayout() {}

// Filled in with the boosts, offers and banners.
void OlvarSlots::Morebonus() {}

// Filled in with the boosts, offers and banners.
void OlvarSlots::MoreScater() {}

// Filled in with the boosts, offers and banners.
void OlvarSlots::watchnow() {}

// Filled in with the boosts, offers and banners.
void OlvarSlots::notnow() {}

// Filled in with the boosts, offers and banners.
void OlvarSlots::dontofferagain() {}

// Filled in with the boosts, offers and banners.
void OlvarSlots::GetCoin() {}

// Filled in with the boosts, offers and banners.
void OlvarSlots::SetMoreBonus() {}

// Filled in with the boosts, offers and banners.
void OlvarSlots::SetBonusFrequency() {}

// Filled in with the boosts, offers and banners.
void OlvarSlots::ReSetMoreBonus() {}

// Filled in with the boosts, offers and banners.
void OlvarSlots::SetMoreScatter() {}

// Filled in with the boosts, offers and banners.
void OlvarSlots::SetScatterFrequency() {}

// Filled in with the boosts, offers and banners.
void OlvarSlots::ReSetMoreScatter() {}

// Filled in with the boosts, offers and banners.
void OlvarSlots::setDisplayedTimer(GameObject* /*object*/, float /*timer*/) {}

// Filled in with the boosts, offers and banners.
Sequence OlvarSlots::LevelChange() { co_return; }

// Filled in with the boosts, offers and banners.
Sequence OlvarSlots::ShowFiveOfKind() { co_return; }

// Filled in with the boosts, offers and banners.
Sequence OlvarSlots::ShowBigWin(float /*payout*/) { co_return; }

// ---------------------------------------------------------------------------------------------
// Operations nothing in this machine calls
// ---------------------------------------------------------------------------------------------

// Kept for scenes that call it by its place in the table; this machine never animates from it.
void OlvarSlots::CheckForAnimatedIcons(int /*r*/, int /*s*/) {}

// Saved data is read by the profile itself; returning to the machine needs nothing more here.
void OlvarSlots::GetSavedData() {}

Sequence OlvarSlots::Wait(float second) { co_await sundral::Wait(second); }

// Filled in with the pick bonus's chest values.
void OlvarSlots::DrawOutline(Rect /*position*/, std::string_view /*text*/, Color /*outColor*/) {}

}  // namespace sundral
