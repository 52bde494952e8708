// The balance display of the profile: AddCoins, the accelerating count-up of the shown balance
// towards the real one, and the count-up and coin sounds on the profile object's audio player.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/audio.h"
#include "core/engine.h"
#include "core/number_text.h"
#include "core/prefs.h"
#include "core/resources.h"
#include "core/text_mesh.h"
#include "profile/pref_keys.h"
#include "profile/user_data.h"

namespace sundral {

namespace {

constexpr size_t kCountUpSound = 0;
constexpr size_t kCoinSound = 1;

// A count-up speed as the int field holds it: the whole-number part, clamped to the int range.
int WholeSpeed(double speed) {
    if (!(speed > double(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
    if (speed >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return int(std::trunc(speed));
}

}  // namespace

void UserData::AddCoins(double amount, bool increment, int speed) {
    amount = ExactCoins(amount);
    coins = ExactCoins(coins + amount);
    prefs().SetDouble(prefkeys::kCoins, coins);
    if (!countingWin_) Ledger().granted += amount;
    incrementMuliplier = WholeSpeed(double(speed) * 10.0);
    fluxInc = float(amount / 500.0 + 4.0);
    if (amount >= 0 && !increment) {
        fluxCoins = coins;
        if (AudioSource* source = soundSource()) {
            if (source->loop) {
                source->loop = false;
                // the player cannot end a voice's loop once it runs, so the loop is stopped here
                source->Stop();
            }
            const float volume = audioInfo.size() > kCoinSound ? audioInfo[kCoinSound].audioVolume : 1.0f;
            source->PlayOneShot(SoundClip(kCoinSound), volume);
        }
    }
    UpdateUserInfo();
}

void UserData::CountUp(float deltaTime) {
    if (fluxCoins < coins) {
        // A count-up that has no speed and no acceleration would never arrive (the balance was
        // raised without AddCoins, or after a large loss left fluxInc below zero): show it at once.
        if (incrementMuliplier <= 0 && fluxInc <= 0) {
            fluxCoins = coins;
        } else {
            const double step = double(incrementMuliplier) * double(deltaTime);
            const double gap = coins - fluxCoins;
            if (step >= gap)
                fluxCoins = coins;
            else if (step > 0)
                fluxCoins = std::min(coins, fluxCoins + step);
            incrementMuliplier = WholeSpeed(double(incrementMuliplier) + double(fluxInc));
        }
        ShowCoinText();

        // The count-up sound is played again each time it ends, until the display catches up.
        if (AudioSource* source = soundSource(); source && !source->isPlaying()) {
            if (auto clip = SoundClip(kCountUpSound)) {
                const float volume = audioInfo[kCountUpSound].audioVolume;
                if (source->clip != clip) source->clip = clip;
                source->volume = volume;
                source->Play();
            }
        }
    }

    if (coins < fluxCoins) {
        fluxCoins = coins;
        // the label follows the drop at once, not at the next count-up or refresh
        ShowCoinText();
    }

    if (fluxCoins == coins) {
        if (AudioSource* source = soundSource(); source && source->loop) {
            source->loop = false;
            source->Stop();
        }
    }
}

AudioSource* UserData::soundSource() { return gameObject().GetComponent<AudioSource>(); }

std::shared_ptr<AudioClip> UserData::SoundClip(size_t index) {
    if (index >= audioInfo.size()) {
        WarnOnce(warnedSounds_, "PROFILE: the profile has fewer than two sound entries; the missing ones stay silent");
        return nullptr;
    }
    const std::string& path = audioInfo[index].audioClip;
    if (path.empty()) return nullptr;
    return engine().Module<Resources>().LoadAudioClip(path);
}

}  // namespace sundral
