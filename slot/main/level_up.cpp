// OlvarSlots' level-up celebration: after the spin that reached a new level, the banner with the
// level and its reward of 100 coins per level, counted up, while spins are held; an interstitial
// follows it.
#include "slot/main/olvar_slots.h"

#include <string>

#include "core/audio.h"
#include "core/number_text.h"
#include "core/text_mesh.h"
#include "core/ui.h"
#include "core/prefs.h"
#include "profile/user_data.h"

namespace sundral {

namespace {

// The banner comes this long after the reels stop and stays up for kBannerSeconds.
constexpr float kBannerDelaySeconds = 1;
constexpr float kBannerSeconds = 4;

}  // namespace

// Started by the end of a spin outside free spins and bonus games; a level reached inside them
// waits for such a spin.
Sequence OlvarSlots::LevelChange() {
    if (userData) userData->isNextLevel = false;
    // Spins and the guarded buttons are held for the whole celebration; the reels keep their
    // motion step meanwhile, so the next spin starts near full speed.
    spinning = true;
    co_await sundral::Wait(kBannerDelaySeconds);

    const int level = userData ? userData->level : 0;
    // the reward was fixed and stored when the level was reached (the level's 100 coins each)
    const double reward = userData ? userData->levelRewardOwed : 0.0;
    if (nextLevel)
        if (Transform* label = nextLevel->transform.Find("Level Text"))
            if (auto* text = label->gameObject().GetComponent<TextMesh>()) text->text = std::to_string(level);
    if (userData) {
        PrefsTransaction paid(userData->Store(), true);
        AddCoins(reward, true);
        userData->levelRewardOwed = 0;
        userData->StoreChanges();
        userData->Credited(CreditKind::LevelReward, reward);
    }
    if (NextLevelCoins) NextLevelCoins->text = CoinText(reward) + " coins";
    UpdateText();
    displayWinningEffects = true;
    if (nextLevel) {
        nextLevel->SetActive(true);
        if (auto* sound = nextLevel->GetComponent<AudioSource>()) sound->Play();
    }
    co_await sundral::Wait(kBannerSeconds);

    if (nextLevel) nextLevel->SetActive(false);
    spinning = false;
    InterstitialAds();
}

}  // namespace sundral
