// OlvarSlots' free spins: the award after a spin, the banner, the driver that plays the spins
// one after the other, the end of a series with its credit, and the free-spin look and music.
#include "slot/main/olvar_slots.h"

#include <string>

#include "core/audio.h"
#include "core/sprite.h"
#include "core/time.h"
#include "core/text_mesh.h"
#include "core/prefs.h"
#include "profile/user_data.h"

namespace sundral {

namespace {

// The first free spin starts this long after the award, each later one this long after the
// previous one has stopped.
constexpr float kFirstFreeSpinDelay = 2;
constexpr float kNextFreeSpinDelay = 1.5f;
// How long the free-spins banner shows its number.
constexpr float kBannerSeconds = 2.1f;

}  // namespace

// ---------------------------------------------------------------------------------------------
// The award
// ---------------------------------------------------------------------------------------------

void OlvarSlots::AwardFreeSpins() {
    if (tempScatter <= 0 || !userData) return;
    UserData& profile = *userData;
    const int won = tempScatter;

    scatterTimer = kFirstFreeSpinDelay;
    // spins won during a series add to those left
    profile.scattersLeft += won;
    if (!profile.scatterSpinning) SetFreeSpinBack();
    profile.scatterSpinning = true;
    StartSequence(ShowBigFreeSpin(won));
    tempScatter = 0;

    // A bonus announced by the same spin brings its own sound. The table may be shorter than the
    // machine expects: then the award is silent.
    if (tempBonusState == 0 && specialAudio && SoundSlot(MachineSound::FreeSpinsWon) < audioInfo.size()) {
        if (specialAudio->isPlaying()) specialAudio->Stop();
        specialAudio->volume = audioInfo[SoundSlot(MachineSound::FreeSpinsWon)].audioVolume;
        if (auto clip = SoundClip(SoundSlot(MachineSound::FreeSpinsWon))) specialAudio->PlayOneShot(clip);
    }
}

Sequence OlvarSlots::ShowBigFreeSpin(int scattersLeft) {
    if (bigFreeSpins) {
        // centred on the reel window, which stands a little right of the view's middle
        if (reelInfo.size() == size_t(kReelCount) && !reelInfo[2].slotOrder.empty() && reelInfo[2].slotOrder.back().sprite) {
            Vec3 p = bigFreeSpins->transform.position();
            p.x = reelInfo[2].slotOrder.back().sprite->transform.position().x;
            bigFreeSpins->transform.SetPosition(p);
        }
        bigFreeSpins->SetActive(true);
    }
    if (numOfSpins) numOfSpins->text = std::to_string(scattersLeft);
    co_await sundral::Wait(kBannerSeconds);
    if (bigFreeSpins) bigFreeSpins->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// The driver
// ---------------------------------------------------------------------------------------------

void OlvarSlots::DriveFreeSpins() {
    if (!userData || userData->scattersLeft <= 0) return;
    if (scatterCountObject) {
        const std::string left = std::to_string(userData->scattersLeft);
        if (scatterCountObject->text != left) scatterCountObject->text = left;
    }
    // A bonus game, running or announced, holds the series until it is over.
    if (!userData->inBonusGame && tempBonusState == 0) EngageScatters();
}

void OlvarSlots::EngageScatters() {
    if (!userData) return;
    UserData& profile = *userData;
    if (scatterObject && !scatterObject->IsActiveSelf()) {
        scatterObject->SetActive(true);
        if (infoWord) infoWord->SetActive(false);
    }
    if (spinning) {
        scatterTimer = kNextFreeSpinDelay;
        return;
    }
    scatterTimer -= time().deltaTime;
    if (scatterTimer >= 0) return;

    {
        // the spin taken from the series is stored with the spin itself
        PrefsTransaction accepted(profile.Store(), true);
        profile.scattersLeft -= 1;
        Spin(0);
        profile.StoreChanges();
    }
    scatterTimer = kNextFreeSpinDelay;
    if (profile.scattersLeft <= 0) {
        if (scatterObject) scatterObject->SetActive(false);
        if (infoWord) infoWord->SetActive(true);
    }
}

// ---------------------------------------------------------------------------------------------
// The end of a series
// ---------------------------------------------------------------------------------------------

void OlvarSlots::EndFreeSpinSeries() {
    if (!userData) return;
    UserData& profile = *userData;
    if (profile.scatterSpinning) {
        ReSetFreeSpinBack();
        totalPayout = 0;
        // the series' last spin shows no big-win banner
        spinEndedFreeSpinSeries_ = true;
    }
    profile.scatterSpinning = false;

    // A last spin that won offered its own double-up already; otherwise the series total is
    // offered here.
    if (SpinTotal() == 0 && profile.totalFreeCoins > 0) OfferDoubleUp();

    // The series total reaches the balance counting up; after an ordinary spin this adds 0. Its
    // wins were counted as won spin by spin.
    const double total = profile.totalFreeCoins;
    profile.totalFreeCoins = 0;
    profile.AddWin(total, true, BetStep(), false);
    // (the spin's settle line in the journal shows the balance with it)
    totalPayout += total;
}

// ---------------------------------------------------------------------------------------------
// The free-spin look
// ---------------------------------------------------------------------------------------------

void OlvarSlots::SetFreeSpinBack() {
    if (background)
        if (auto* picture = background->GetComponent<SpriteRenderer>()) {
            // Switching twice would remember the free-spin picture as the one to restore.
            if (!freeSpinBackgroundImage || picture->sprite != freeSpinBackgroundImage) {
                tempBackgroundImage = picture->sprite;
                picture->sprite = freeSpinBackgroundImage;
            }
        }
    // the parts of the picture drawn over the strips change with it, or they would hide it
    for (BackgroundCover& cover : backgroundCovers)
        if (cover.renderer && cover.freeSpins) cover.renderer->sprite = cover.freeSpins;
    if (backgroundSpinAudio) {
        if (!freeSpinAudioClip || backgroundSpinAudio->clip != freeSpinAudioClip) {
            tempBackGroundSpinAudio = backgroundSpinAudio->clip;
            backgroundSpinAudio->clip = freeSpinAudioClip;
        }
        backgroundSpinAudio->Play();
    }
}

void OlvarSlots::ReSetFreeSpinBack() {
    if (background && tempBackgroundImage)
        if (auto* picture = background->GetComponent<SpriteRenderer>()) picture->sprite = tempBackgroundImage;
    for (BackgroundCover& cover : backgroundCovers)
        if (cover.renderer && cover.normal) cover.renderer->sprite = cover.normal;
    // the music goes on with the usual clip from the next spin; it is not restarted here
    if (backgroundSpinAudio && tempBackGroundSpinAudio) backgroundSpinAudio->clip = tempBackGroundSpinAudio;
}

}  // namespace sundral
