// Autoplay's rules (see auto_spin.h).
#include "slot/shared/auto_spin.h"

#include <algorithm>
#include <cmath>

#include "core/prefs.h"
#include "profile/pref_keys.h"

namespace sundral {

namespace {

template <class T, size_t N>
bool Offered(const std::array<T, N>& choices, T value) {
    return std::find(choices.begin(), choices.end(), value) != choices.end();
}

// A stored int the panel offers, else `fallback`.
template <class T, size_t N>
T StoredChoice(const Prefs& prefs, std::string_view key, const std::array<T, N>& choices, T fallback) {
    if (!prefs.HasKey(key)) return fallback;
    // The limits are int64_t but stored as int, so the value is widened here before it is matched
    // against the table.
    const T value = T(prefs.GetInt(key));
    return Offered(choices, value) ? value : fallback;
}

std::string Whole(double value) {
    // llround has no defined result for NaN or infinity, so those print as 0; 1199.5 prints as
    // 1200.
    if (!std::isfinite(value)) return "0";
    return std::to_string(static_cast<long long>(std::llround(value)));
}

}  // namespace

AutoSpinSettings LoadAutoSpinSettings(const Prefs& prefs) {
    namespace k = prefkeys;
    const AutoSpinSettings defaults;
    AutoSpinSettings s;
    s.spins = StoredChoice(prefs, k::kAutoplaySpins, kAutoSpinCounts, defaults.spins);
    s.winLimit = StoredChoice(prefs, k::kAutoplayWinLimit, kAutoWinLimits, defaults.winLimit);
    s.balanceLimit = StoredChoice(prefs, k::kAutoplayBalanceLimit, kAutoBalanceLimits, defaults.balanceLimit);
    // Only a stored 1 means on; any other stored number reads as off rather than as the default.
    s.stopOnFeature = prefs.HasKey(k::kAutoplayStopOnFeature) ? prefs.GetInt(k::kAutoplayStopOnFeature) == 1
                                                              : defaults.stopOnFeature;
    return s;
}

void StoreAutoSpinSettings(Prefs& prefs, const AutoSpinSettings& s) {
    namespace k = prefkeys;
    prefs.SetInt(k::kAutoplaySpins, s.spins);
    // The offered limits end at 1000000, so narrowing to int loses nothing for them.
    prefs.SetInt(k::kAutoplayWinLimit, int(s.winLimit));
    prefs.SetInt(k::kAutoplayBalanceLimit, int(s.balanceLimit));
    prefs.SetInt(k::kAutoplayStopOnFeature, s.stopOnFeature ? 1 : 0);
}

void AutoSpinRun::Begin(const AutoSpinSettings& settings) {
    // The run keeps its own copy, so choices changed later do not affect a run under way.
    settings_ = settings;
    running_ = true;
    taken_ = 0;
    stop_ = AutoSpinStop::None;
    detail_.clear();
}

int AutoSpinRun::SpinsLeft() const {
    // An unlimited run gives -1, which keeps it apart from 0, the sign of a finished count.
    if (settings_.spins <= 0) return -1;
    return std::max(0, settings_.spins - taken_);
}

bool AutoSpinRun::MayPress(double balance, double cost) {
    if (!running_) return false;
    if (SpinsLeft() == 0) {
        Stop(AutoSpinStop::SpinsPlayed, std::to_string(taken_) + " SPINS PLAYED");
        return false;
    }
    // Written as a negation so that a NaN balance or cost also stops the run.
    if (!(cost <= balance)) {
        Stop(AutoSpinStop::TooFewCoins, "TOO FEW COINS FOR THE BET");
        return false;
    }
    // With a limit of 500 and a bet of 50, a balance of 550 may spin because exactly 500 remains,
    // while 549 stops.
    if (settings_.balanceLimit > 0 && balance - cost < double(settings_.balanceLimit)) {
        Stop(AutoSpinStop::BalanceLimit, "BALANCE WOULD FALL BELOW " + Whole(double(settings_.balanceLimit)));
        return false;
    }
    return true;
}

void AutoSpinRun::SpinTaken() {
    if (running_) ++taken_;
}

bool AutoSpinRun::FeatureStarted(std::string what) {
    if (!running_ || !settings_.stopOnFeature) return false;
    Stop(AutoSpinStop::FeatureStarted, std::move(what));
    return true;
}

void AutoSpinRun::SpinSettled(double win) {
    if (!running_) return;
    // Tested before the count, so a last spin that reaches the limit reports the win as the
    // reason.
    if (settings_.winLimit > 0 && win >= double(settings_.winLimit)) {
        Stop(AutoSpinStop::WinReached, "WIN OF " + Whole(win));
        return;
    }
    // the last spin stops the run at once, so the label never shows "0 LEFT"
    if (SpinsLeft() == 0) Stop(AutoSpinStop::SpinsPlayed, std::to_string(taken_) + " SPINS PLAYED");
}

void AutoSpinRun::Stop(AutoSpinStop why, std::string what) {
    // The first reason stands: a later call on a stopped run changes neither reason nor text.
    if (!running_) return;
    running_ = false;
    stop_ = why;
    detail_ = what.empty() ? "STOPPED" : std::move(what);
}

std::string AutoSpinRun::StatusText() const {
    if (running_) {
        // Spins count when they start, so a run of 25 shows "24 LEFT" during its first spin.
        const int left = SpinsLeft();
        return left < 0 ? std::to_string(taken_) + " PLAYED" : std::to_string(left) + " LEFT";
    }
    return stop_ == AutoSpinStop::None ? std::string() : detail_;
}

}  // namespace sundral
