// OlvarSlots' spin: Spin with its refusals, the end-of-spin sequence when the last reel stops,
// and the spin music with its fade-out.
#include "slot/main/olvar_slots.h"

#include <cmath>
#include <optional>

#include "core/audio.h"
#include "core/particles.h"
#include "core/prefs.h"
#include "profile/pref_keys.h"
#include "profile/user_data.h"

namespace sundral {

namespace {

// The spin music plays this long at full volume from a spin's start, then fades out.
constexpr float kSpinMusicSeconds = 5;
constexpr float kSpinMusicVolume = 0.6f;
// volume lost per second while the music fades
constexpr float kSpinMusicFadeRate = 0.08f;
// Below this balance a spin request shows the out-of-money panel.
constexpr double kLowBalance = 100;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Spin
// ---------------------------------------------------------------------------------------------

void OlvarSlots::Spin(double Deduction) {
    UserData* profile = userData.Get();

    // 1. Every request counts towards the bonus-spin offer, a refused one too.
    if (profile) profile->counterBonus += 1;

    // 2. A low balance opens the out-of-money panel; the spin still goes on when it is
    //    affordable, and then the panel waits for its reels to stop, so the player sees the spin.
    const bool lowBalance = profile && profile->coins < kLowBalance && isOutofMoney;
    auto showOutOfMoney = [&] {
        if (lowBalance && !spinning) isOutofMoney->SetActive(true);
    };

    // 3. A double-up still on offer is withdrawn.
    if (profile && profile->winDoubleBet) setDefaultButtonLeaderBoard();

    // 4. The double-payout offer counts requests and, when due, is shown instead of a spin.
    if (profile && profile->doubleWinEnabled && !profile->doubleWinPayout && !profile->scatterSpinning) {
        profile->counterDoubleWin += 1;
        if (profile->counterDoubleWin == profile->nextDoubleWinPopup) {
            if (DoubleWinPanel) DoubleWinPanel->SetActive(true);
            profile->counterDoubleWin = 0;
            showOutOfMoney();
            return;
        }
    }

    // 5. One spin at a time, none during a bonus game, none without a profile.
    if (spinning || !profile || profile->inBonusGame) {
        showOutOfMoney();
        return;
    }

    // 6. Not affordable. A cost that is negative or not a number is refused too: it would
    //    raise or corrupt the balance. The player is told why, every time.
    if (!(Deduction >= 0) || Deduction > profile->coins) {
        showOutOfMoney();
        if (!lowBalance && notEnoughCoins) StartSequence(ShowNotEnoughCoins());
        return;
    }
    outOfMoneyAfterSpin_ = lowBalance;

    // 7.
    effectsTimer = 0;
    totalPayout = profile->scatterSpinning ? profile->totalFreeCoins : 0.0;
    displayWinningEffects = false;
    displayWinningLine = false;
    if (coinShower) coinShower->settings.emissionEnabled = false;

    // 8.
    GenerateLineInfo();
    DarkenButtons();
    HideSquares();
    if (bigWin) bigWin->SetActive(false);
    UpdateText();

    // 9. Spin music.
    isBackGroundAudioFadeOut = false;
    backGroundAudioTimer = kSpinMusicSeconds;
    if (backgroundSpinAudio) {
        backgroundSpinAudio->volume = kSpinMusicVolume;
        if (!backgroundSpinAudio->isPlaying()) backgroundSpinAudio->Play();
    }

    // 10.
    spinning = true;
    if (sendDiamonds) {
        sendDiamonds->settings.emissionEnabled = true;
        sendDiamonds->Play();
    }

    // 11–13. The bet, the experience of the spin's total bet (free spins included) and the
    //    outcome, drawn and evaluated before any reel moves, are stored in one durable
    //    transaction: a kill from here on neither refunds the bet nor loses the win.
    {
        PrefsTransaction accepted(profile->Store(), true);
        profile->AddExperience(double(BetPerLine()) * double(lineCount));
        GenerateNewReels();
        CalculatePayout();
        profile->AcceptSpin({.bet = Deduction,
                             .win = SpinTotal(),
                             .inSeries = profile->scatterSpinning,
                             .freeSpins = tempScatter,
                             .bonusSymbols = tempBonusState});
    }
    // the shown balance drops with the bet at once
    profile->fluxCoins = profile->coins;

    // 14.
    for (ReelInfo& reel : reelInfo) {
        reel.spinning = true;
        AudioSource* sound = reel.reel ? reel.reel->GetComponent<AudioSource>() : nullptr;
        if (!sound) continue;
        if (audioInfo.size() > SoundSlot(MachineSound::ReelStop))
            sound->volume = audioInfo[SoundSlot(MachineSound::ReelStop)].audioVolume;
        sound->rolloffMode = AudioRolloffMode::Linear;
        sound->spatialBlend = 0;
    }
}

// ---------------------------------------------------------------------------------------------
// The end of a spin
// ---------------------------------------------------------------------------------------------

void OlvarSlots::EndSpin() {
    UserData* profile = userData.Get();
    // Everything the spin's outcome credits or sets off is stored in one transaction with the
    // end of the spin in flight. It needs no sync of its own: a power loss that drops it leaves
    // the durable acceptance, and the next launch settles the same outcome again.
    std::optional<PrefsTransaction> settling;
    if (profile) settling.emplace(profile->Store(), false);

    // 1.
    curSpinSpeed = 0;
    spinning = false;
    if (auto* own = gameObject().GetComponent<AudioSource>()) own->Stop();

    // 2. Total the line wins and mark the paying cells.
    const double total = TotalAndMarkWins();

    // 3. A run of spins without a win earns the bonus-spin offer; never in a free-spin series,
    //    which would go on spinning behind it (the count keeps it for the series' end).
    const bool inSeries = profile && (profile->scatterSpinning || profile->scattersLeft > 0);
    if (total == 0 && profile && profile->counterBonus >= profile->nextBonus && BonusSpinPanel && !inSeries)
        BonusSpinPanel->SetActive(true);

    // 4. Bonus symbols on a line start the next bonus game in turn.
    if (tempBonusState > 0) CallBonus();

    // 5. Big-win test, the credit (or the free-spin total), double-up offer, winning lines.
    CreditWin(total);

    // 6.
    spinEndedFreeSpinSeries_ = false;
    AwardFreeSpins();

    // 7. No free spins left: the buttons light up again (they stay dark under the bonus-spin
    //    offer), and a free-spin series that was running ends.
    if (!profile || profile->scattersLeft == 0) {
        if (BonusSpinPanel && BonusSpinPanel->IsActiveSelf())
            DarkenButtons();
        else
            LightenButtons();
        EndFreeSpinSeries();
    }

    // 8. Banners: five of a kind wins over the big win; a series' last spin shows neither big win.
    if (ifFiveOfKind)
        StartSequence(ShowFiveOfKind());
    else if (displayWinningEffects && !spinEndedFreeSpinSeries_)
        StartSequence(ShowBigWin(total));

    // 9.
    UpdateText();

    // 10. A level reached is celebrated outside free spins and bonus games.
    if (profile && profile->isNextLevel && !profile->scatterSpinning && !profile->inBonusGame)
        StartSequence(LevelChange());

    // 11. The out-of-money panel of a spin that went on at a low balance, now that it is seen.
    if (outOfMoneyAfterSpin_) {
        outOfMoneyAfterSpin_ = false;
        if (profile && profile->coins < kLowBalance && isOutofMoney) isOutofMoney->SetActive(true);
    }

    if (profile) profile->SettleSpin();
}

Sequence OlvarSlots::ShowNotEnoughCoins() {
    const int mine = ++refusedNotices_;
    notEnoughCoins->SetActive(true);
    co_await sundral::Wait(2.0f);
    if (mine == refusedNotices_ && notEnoughCoins) notEnoughCoins->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// What a killed run left under way
// ---------------------------------------------------------------------------------------------

void OlvarSlots::ResumeInterruptedFeatures() {
    UserData* profile = userData.Get();
    if (!profile) return;
    // The series goes on by itself: the driver plays the spins left.
    if (profile->scattersLeft > 0 && !profile->scatterSpinning) profile->scatterSpinning = true;
    if (profile->scatterSpinning) SetFreeSpinBack();

    if (!profile->pickBonus.empty()) {
        if (auto record = ParsePickBonus(profile->pickBonus)) ResumePickBonus(*record);
    } else if (profile->bonusOwed > 0) {
        // The spin that won it settled at launch; its game starts now, in turn.
        PrefsTransaction started(profile->Store(), true);
        tempBonusState = profile->bonusOwed;
        profile->bonusOwed = 0;
        CallBonus();
        profile->StoreChanges();
    }
    if (profile->isNextLevel && !profile->scatterSpinning && !profile->inBonusGame) StartSequence(LevelChange());
}

// ---------------------------------------------------------------------------------------------
// Spin music
// ---------------------------------------------------------------------------------------------

void OlvarSlots::FadeSpinMusic(float deltaTime) {
    if (backGroundAudioTimer > 0) {
        backGroundAudioTimer -= deltaTime;
        if (backGroundAudioTimer <= 0) isBackGroundAudioFadeOut = true;
    }
    if (!isBackGroundAudioFadeOut || !backgroundSpinAudio || !(backgroundSpinAudio->volume > 0)) return;
    const float volume = backgroundSpinAudio->volume - kSpinMusicFadeRate * deltaTime;
    if (volume <= 0) {
        backgroundSpinAudio->Stop();
        backgroundSpinAudio->volume = 0;
    } else {
        backgroundSpinAudio->volume = volume;
    }
}

}  // namespace sundral
