// Autoplay's rules, the same on every machine: the player's choices (how many spins, when to
// stop), kept in the preference store, and the run that counts the spins and decides when it
// stops. The machine's own controller watches its machine, presses its Spin button through the
// input path and tells the run what happened; nothing here touches a machine.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace sundral {

class Prefs;

struct AutoSpinSettings {
    // spins to play; 0 plays until something stops it
    int spins = 25;
    // stop once a single spin wins at least this many coins (its free-spin series included); 0: never
    int64_t winLimit = 0;
    // stop before a spin whose bet would leave fewer coins than this; 0: only when a spin is unaffordable
    int64_t balanceLimit = 0;
    // stop when free spins or a bonus game start (a question to the player always stops it)
    bool stopOnFeature = true;
};

// The choices the panel offers, in its order.
inline constexpr std::array<int, 6> kAutoSpinCounts{10, 25, 50, 100, 250, 0};
inline constexpr std::array<int64_t, 9> kAutoWinLimits{0, 100, 500, 1000, 5000, 10000, 50000, 100000, 1000000};
inline constexpr std::array<int64_t, 8> kAutoBalanceLimits{0, 100, 500, 1000, 5000, 10000, 50000, 100000};

// The stored choices; a missing or unusable value (not one the panel offers) reads as its default.
AutoSpinSettings LoadAutoSpinSettings(const Prefs& prefs);
void StoreAutoSpinSettings(Prefs& prefs, const AutoSpinSettings& settings);

enum class AutoSpinStop {
    // still running, or never started
    None,
    SpinsPlayed,
    WinReached,
    BalanceLimit,
    TooFewCoins,
    FeatureStarted,
    // something asks the player (an offer, a bonus game, a panel)
    PlayerAsked,
    // the player pressed AUTO, Spin or the back key
    PlayerStopped,
    // a press the machine did not take (it should never happen: the controller presses only an idle machine)
    PressNotTaken,
};

// One run of autoplay.
class AutoSpinRun {
public:
    void Begin(const AutoSpinSettings& settings);
    bool IsRunning() const { return running_; }
    const AutoSpinSettings& settings() const { return settings_; }

    // Spins still to play (-1 when it plays until stopped) and spins taken so far.
    int SpinsLeft() const;
    int SpinsTaken() const { return taken_; }

    // Before each press: whether the next spin, costing `cost` with `balance` coins, may go.
    // False means the run has stopped (SpinsPlayed, TooFewCoins, BalanceLimit).
    bool MayPress(double balance, double cost);
    // The machine took the press: a paid spin began.
    void SpinTaken();
    // The spin started free spins or a bonus game (`what`, for the label): the run stops when
    // the player asked for that; true then.
    bool FeatureStarted(std::string what);
    // The spin has settled, its free-spin series with it: `win` is its line wins and the
    // series total.
    void SpinSettled(double win);
    // Ends the run at once (a press in flight still plays out on the machine).
    void Stop(AutoSpinStop why, std::string what = {});

    AutoSpinStop stopReason() const { return stop_; }
    // What stopped it, for the player ("WIN OF 1200", "BONUS-SPIN OFFER"); empty while running.
    const std::string& stopDetail() const { return detail_; }
    // The label under the AUTO button: the spins left while running, why it stopped afterwards.
    std::string StatusText() const;

private:
    AutoSpinSettings settings_;
    bool running_ = false;
    int taken_ = 0;
    AutoSpinStop stop_ = AutoSpinStop::None;
    std::string detail_;
};

}  // namespace sundral
