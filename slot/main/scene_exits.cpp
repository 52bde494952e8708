// OlvarSlots' scene exits: leaving for the four external bonus games (the announcement, the
// carrier reset, the hand-over flag, the load), the credit of what a game carried back when the
// machine's scene starts again, the double-up and leaderboard launches, and the periodic free
// bonus's collect button.
//
// Every exit checks at its start that its scene is registered: a machine that announced a game
// and then could not load it would keep its bonus flag set for good. A missing game is skipped
// like a launch during a spin, its trigger dropped, so free spins waiting on it go on.
#include "slot/main/olvar_slots.h"

#include <string>

#include "core/audio.h"
#include "core/engine.h"
#include "core/sprite.h"
#include "flow/scene_names.h"
#include "core/prefs.h"
#include "profile/carriers.h"
#include "profile/coins.h"
#include "profile/user_data.h"

namespace sundral {

namespace {

// The games played in scenes of their own, in the rotation's order.
enum class ExternalGame { Wheel, Memory, Dice, HorseRace };

std::string_view SceneOf(ExternalGame game) {
    switch (game) {
        case ExternalGame::Wheel: return scenes::kWheel;
        case ExternalGame::Memory: return scenes::kMemory;
        case ExternalGame::Dice: return scenes::kDice;
        case ExternalGame::HorseRace: return scenes::kHorseRace;
    }
    return scenes::kWheel;
}

// The announcement, then the scene change this long after the launch.
constexpr float kAnnounceSeconds = 3.1f;
constexpr float kLeaveSeconds = 4;
// The collect-bonus button's place in the button table, its blink, and the picks it grants.
constexpr size_t kCollectBonusButton = 9;
constexpr float kBlinkSeconds = 0.3f;
constexpr int kFreeBonusPicks = 3;
// Returns from the double-up game between two interstitials.
constexpr int kDoubleUpReturnsPerInterstitial = 3;
// The profile's display groups, hidden while an external game plays.
constexpr std::string_view kUserDisplays[] = {"CoinInfo", "ExpInfo", "LevelInfo"};

void ShowLook(machine::ButtonInfo& button, const std::shared_ptr<Sprite>& look) {
    if (!button.sprite) return;
    if (auto* picture = button.sprite->GetComponent<SpriteRenderer>()) picture->sprite = look;
}

// Whether `scene` can be loaded; a missing one is logged as the reason the exit stays put.
bool CanLeaveFor(OlvarSlots& machine, std::string_view scene, std::string_view what) {
    if (machine.engine().scenes.Find(scene)) return true;
    machine.log().Warning("SLOT: no scene named \"" + std::string(scene) + "\" is registered; " + std::string(what) +
                          " is skipped");
    return false;
}

// The seven steps of leaving for an external game.
Sequence LeaveForExternalGame(OlvarSlots& machine, ExternalGame game) {
    UserData* profile = machine.userData.Get();
    const std::string_view scene = SceneOf(game);
    // 1. Not during a spin or another bonus game, not into a scene that is not there: the
    //    rotation has advanced and this game is skipped. Outside a spin the trigger is spent
    //    here (a spin under way settles its own at its end).
    if (machine.spinning || !profile || profile->inBonusGame || !CanLeaveFor(machine, scene, "the bonus game")) {
        if (!machine.spinning) machine.tempBonusState = 0;
        co_return;
    }

    // 2. The announcement.
    machine.StartSequence(machine.ExternalBonusFade());
    co_await sundral::Wait(kLeaveSeconds);
    profile = machine.userData.Get();
    if (!profile) co_return;

    // 3. The game's carrier starts empty.
    RunState& run = machine.engine().runState;
    switch (game) {
        case ExternalGame::Wheel: WheelScore(run).setCoins(0); break;
        case ExternalGame::Memory:
        case ExternalGame::Dice: MemoryScore(run).setCoins(0); break;
        case ExternalGame::HorseRace:
            BetScore(run).setCoins(0);
            BetScore::Class(run).isBetGame = false;
            break;
    }
    // 4.
    machine.SaveData();
    // 5. The hand-over flag tells the machine that comes back what to credit; the dice game
    //    reports through the memory game's carrier and flag.
    switch (game) {
        case ExternalGame::Wheel: profile->isWheelScene = true; break;
        case ExternalGame::Memory:
        case ExternalGame::Dice: profile->isMemoryScene = true; break;
        case ExternalGame::HorseRace: profile->isHorceRace = true; break;
    }
    // 6.
    machine.HideUserData();
    // 7.
    machine.engine().LoadScene(scene);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Leaving for an external game
// ---------------------------------------------------------------------------------------------

Sequence OlvarSlots::Wheel() { co_await LeaveForExternalGame(*this, ExternalGame::Wheel); }

Sequence OlvarSlots::Memory() { co_await LeaveForExternalGame(*this, ExternalGame::Memory); }

Sequence OlvarSlots::Dice() { co_await LeaveForExternalGame(*this, ExternalGame::Dice); }

Sequence OlvarSlots::HorceRace() { co_await LeaveForExternalGame(*this, ExternalGame::HorseRace); }

Sequence OlvarSlots::ExternalBonusFade() {
    if (!userData) co_return;
    // 1. Spins, buttons and free spins are held from here until the machine comes back.
    userData->inBonusGame = true;
    userData->inExternalBonusGame = true;
    if (scatterObject && scatterObject->IsActiveSelf()) scatterObject->SetActive(false);
    AnnounceBonusGame();
    co_await sundral::Wait(kAnnounceSeconds);

    // 2.
    tempBonusState = 0;
    if (audioInfo.size() > SoundSlot(MachineSound::BonusStarts) && specialAudio)
        if (auto clip = SoundClip(SoundSlot(MachineSound::BonusStarts))) specialAudio->PlayOneShot(clip);
}

void OlvarSlots::HideUserData() {
    for (std::string_view name : kUserDisplays)
        if (GameObject* group = engine().Find(name)) group->SetActive(false);
}

void OlvarSlots::ShowUserData() {
    if (!userData) return;
    for (GameObject* group : {userData->objCoinInfo.Get(), userData->objExpInfo.Get(), userData->objLevelInfo.Get()})
        if (group) group->SetActive(true);
}

// ---------------------------------------------------------------------------------------------
// Coming back
// ---------------------------------------------------------------------------------------------

// The first frame's credit of what the game left in its carrier. Negative amounts (a wheel's
// paid turn) lower the balance; every amount shows in TotalWin.
void OlvarSlots::CreditExternalGameResult() {
    if (!userData) return;
    UserData& profile = *userData;
    RunState& run = engine().runState;

    // 1. The double-up game, with an interstitial on every third return.
    if (profile.isDoubleWinScene) {
        AddCoins(BetScore(run).getCoins(), true);
        displayWinningEffects = true;
        profile.isDoubleWinScene = false;
        profile.interstitialCounter += 1;
        if (profile.interstitialCounter > kDoubleUpReturnsPerInterstitial - 1) {
            profile.interstitialCounter = 0;
            InterstitialAds();
        }
    }
    // 2. No double-up is on offer in a fresh scene.
    profile.winDoubleBet = false;
    profile.isDoubleWinScene = false;
    // 3. – 5. The external games.
    if (profile.isWheelScene) {
        AddCoins(WheelScore(run).getCoins(), true);
        EndExternalBonusGame();
    }
    profile.isWheelScene = false;
    if (profile.isMemoryScene) {
        AddCoins(MemoryScore(run).getCoins(), true);
        EndExternalBonusGame();
    }
    profile.isMemoryScene = false;
    if (profile.isHorceRace) {
        AddCoins(BetScore(run).getCoins(), true);
        EndExternalBonusGame();
    }
    profile.isHorceRace = false;
}

void OlvarSlots::EndExternalBonusGame() {
    ShowUserData();
    // the coin shower while the balance counts up
    displayWinningEffects = true;
    if (userData) {
        userData->inBonusGame = false;
        userData->inExternalBonusGame = false;
    }
}

// ---------------------------------------------------------------------------------------------
// The double-up game and the leaderboard
// ---------------------------------------------------------------------------------------------

void OlvarSlots::Double() {
    if (spinning || !userData || userData->inBonusGame || userData->scatterSpinning) return;
    UserData& profile = *userData;
    RunState& run = engine().runState;
    Score::Class(run).coins = profile.coins;
    BetScore(run).setCoins(totalPayout);
    SaveData();
    if (!profile.winDoubleBet) return;
    // The stake is taken only when the game can be entered, so it always comes back.
    if (!CanLeaveFor(*this, scenes::kDoubleUp, "the double-up")) return;
    profile.winDoubleBet = false;
    profile.isDoubleWinScene = true;
    // the win goes back as the stake, through the profile so its accounts keep it (what the
    // game leaves comes back as a credit of the return)
    PlayEventsOf(run).DoubleUpStaked(totalPayout);
    {
        // The stake leaves the balance in one durable transaction with the hand-over that gives
        // it back after a kill, and with its journal line.
        PrefsTransaction staked(profile.Store(), true);
        profile.AddCoins(-totalPayout, false, BetStep());
        profile.StoreChanges();
        profile.Journal("stake kind=double-up amount=" + CoinText(totalPayout));
    }
    engine().LoadScene(scenes::kDoubleUp);
}

void OlvarSlots::LeaderBoard() {
    if (spinning || !userData || userData->inBonusGame || userData->scatterSpinning) return;
    RunState& run = engine().runState;
    Score::Class(run).coins = userData->coins;
    BetScore(run).setCoins(totalPayout);
    SaveData();
    if (CanLeaveFor(*this, scenes::kLeaderboard, "the leaderboard")) engine().LoadScene(scenes::kLeaderboard);
}

// ---------------------------------------------------------------------------------------------
// The periodic free bonus
// ---------------------------------------------------------------------------------------------

void OlvarSlots::CollectBonus() {
    if (spinning || !userData || userData->inBonusGame || userData->scatterSpinning) return;
    userData->setLastFreeBonus();
    tempBonusState = kFreeBonusPicks;
    userData->freeBonusActive = false;
    CallBonus();
    if (kCollectBonusButton < buttonInfo.size() && buttonInfo[kCollectBonusButton].sprite)
        buttonInfo[kCollectBonusButton].sprite->SetActive(false);
}

// Started on the first frame when the bonus is ready, and by the profile (a message to
// "SlotCamera") when it becomes ready. Ends, the button keeping the look it has, once collected.
Sequence OlvarSlots::ShowCollectBonus() {
    if (kCollectBonusButton >= buttonInfo.size()) co_return;
    if (buttonInfo[kCollectBonusButton].sprite) buttonInfo[kCollectBonusButton].sprite->SetActive(true);
    while (kCollectBonusButton < buttonInfo.size() && userData && userData->freeBonusActive) {
        ButtonInfo& button = buttonInfo[kCollectBonusButton];
        if (collectBonusButtonLight) {
            ShowLook(button, collectBonusButtonUpLight);
            collectBonusButtonLight = false;
        } else {
            ShowLook(button, button.buttonUp);
            collectBonusButtonLight = true;
        }
        co_await sundral::Wait(kBlinkSeconds);
    }
}

// ---------------------------------------------------------------------------------------------
// Saved data
// ---------------------------------------------------------------------------------------------

// Marks that the machine left its scene on purpose; the profile keeps everything else.
void OlvarSlots::SaveData() {
    if (userData) userData->dataSaved = true;
}

// The profile reads its own saved state; returning to the machine needs nothing more here.
void OlvarSlots::GetSavedData() {}

Sequence OlvarSlots::Wait(float second) { co_await sundral::Wait(second); }

}  // namespace sundral
