// The profile's progress kept whole: each spin accepted and settled in durable transactions,
// play under way (a spin in flight, a free-spin series, a level-up reward owed, a pick bonus, a
// hand-over to an external game) kept in the store and resumed by the next launch, the fields
// written as they change, the coin journal, and the notice shown while progress cannot be saved.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>

#include "core/engine.h"
#include "core/gui.h"
#include "core/prefs.h"
#include "profile/coin_journal.h"
#include "profile/pref_keys.h"
#include "profile/user_data.h"

namespace sundral {

namespace {

int WholeSecondsUp(float seconds) { return std::isfinite(seconds) ? int(std::ceil(std::max(seconds, 0.0f))) : 0; }

}  // namespace

CoinLedger& UserData::Ledger() { return engine().runState.Get<CoinLedger>(); }

// ---- Spins -------------------------------------------------------------------------------------

void UserData::AcceptSpin(SpinOutcome outcome) {
    // One spin is in flight at a time: a spin a machine left unsettled (its scene was left while
    // it played, and the next spin is another machine's) is paid before the new one replaces it.
    if (spinInFlight_) SettleSpinLeftBehind();
    Prefs& p = prefs();
    PrefsTransaction accepted(p, true);
    spinCount += 1;
    outcome.number = spinCount;
    coins = ExactCoins(coins - outcome.bet);
    Ledger().bet += outcome.bet;
    p.SetDouble(prefkeys::kCoins, coins);
    p.SetInt(prefkeys::kSpinCount, spinCount);
    p.SetString(prefkeys::kSpinInFlight, SpinOutcomeText(outcome));
    spinInFlight_ = outcome;
    StoreChanges();
    Journal("accept " + SpinOutcomeText(outcome));
}

void UserData::SettleSpin() {
    if (!spinInFlight_) return;
    Prefs& p = prefs();
    PrefsTransaction settled(p, false);
    p.DeleteKey(prefkeys::kSpinInFlight);
    StoreChanges();
    Journal(fmt::format("settle n={}", spinInFlight_->number));
    PlayEventsOf(engine().runState).SpinSettled(*spinInFlight_, FreeSpinsLeftFor(*spinInFlight_));
    spinInFlight_.reset();
}

int UserData::FreeSpinsLeftFor(const SpinOutcome& spin) const {
    return spin.cascade ? cascadeFreeSpins : scattersLeft;
}

void UserData::PaySpinPart(double amount, bool increment, int speed) {
    Prefs& p = prefs();
    PrefsTransaction paying(p, false);
    AddWin(amount, increment, speed);
    if (spinInFlight_) {
        spinInFlight_->paid = std::min(spinInFlight_->win, ExactCoins(spinInFlight_->paid + ExactCoins(amount)));
        p.SetString(prefkeys::kSpinInFlight, SpinOutcomeText(*spinInFlight_));
    }
    StoreChanges();
    Journal(fmt::format("pay n={} amount={}", spinInFlight_ ? spinInFlight_->number : 0, CoinText(amount)));
}

void UserData::AddWin(double amount, bool increment, int speed, bool countAsWon) {
    if (countAsWon) Ledger().won += ExactCoins(amount);
    countingWin_ = true;
    AddCoins(amount, increment, speed);
    countingWin_ = false;
}

void UserData::Credited(CreditKind kind, double amount) {
    Journal(fmt::format("credit kind={} amount={}", JournalKind(kind), CoinText(amount)));
    PlayEventsOf(engine().runState).Credited(kind, amount);
}

void UserData::Journal(std::string_view head) {
    CoinJournal& journal = engine().runState.Get<CoinJournal>();
    if (!journal.IsOpen()) return;
    journal.Write(fmt::format("{} balance={} experience={} level={} freeleft={} seriestotal={} cascadefree={}", head,
                              CoinText(coins), CoinText(experience), level, scattersLeft, CoinText(totalFreeCoins),
                              cascadeFreeSpins));
}

// ---- Launch: play a killed run left under way ----------------------------------------------

void UserData::LoadPlayUnderWay() {
    Prefs& p = prefs();
    constexpr double kBig = 9e15;
    constexpr double kCount = std::numeric_limits<int>::max();
    spinCount = ReadInt(prefkeys::kSpinCount, {.min = 0, .max = kCount, .missing = 0, .fallback = 0, .whole = true});
    scattersLeft = ReadInt(prefkeys::kScattersLeft, {.min = 0, .max = 1e6, .missing = 0, .fallback = 0, .whole = true});
    cascadeFreeSpins =
        ReadInt(prefkeys::kCascadeFreeSpins, {.min = 0, .max = 1e6, .missing = 0, .fallback = 0, .whole = true});
    totalFreeCoins = ReadFloat(prefkeys::kTotalFreeCoins, {.min = 0, .max = kBig, .missing = 0, .fallback = 0});
    levelRewardOwed = ReadFloat(prefkeys::kLevelRewardOwed, {.min = 0, .max = kBig, .missing = 0, .fallback = 0});
    bonusOwed = ReadInt(prefkeys::kBonusOwed, {.min = 0, .max = 15, .missing = 0, .fallback = 0, .whole = true});

    pickBonus = p.GetString(prefkeys::kPickBonus);
    if (p.HasKey(prefkeys::kPickBonus) && !ParsePickBonus(pickBonus)) {
        RejectValue(prefkeys::kPickBonus, "not a pick bonus in progress", "no pick bonus");
        p.DeleteKey(prefkeys::kPickBonus);
        pickBonus.clear();
    }
    spinInFlight_.reset();
    if (p.HasKey(prefkeys::kSpinInFlight)) {
        spinInFlight_ = ParseSpinOutcome(p.GetString(prefkeys::kSpinInFlight));
        if (!spinInFlight_) {
            // Its bet was taken and cannot be told: it stays aside for a look, nothing is guessed.
            RejectValue(prefkeys::kSpinInFlight, "not a spin outcome", "no spin");
            p.DeleteKey(prefkeys::kSpinInFlight);
        }
    }
    if (p.HasKey(prefkeys::kHandOver)) RestoreHandOver(p.GetString(prefkeys::kHandOver));
}

void UserData::SettleInterruptedPlay() {
    const bool seriesOver = scattersLeft == 0 && totalFreeCoins > 0;
    if (spinInFlight_ || seriesOver) {
        PrefsTransaction settled(prefs(), true);
        if (spinInFlight_) PayLeftInFlight();
        // A series whose last spin has settled pays its total.
        if (scattersLeft == 0 && totalFreeCoins > 0) {
            const double total = totalFreeCoins;
            totalFreeCoins = 0;
            countingWin_ = true;
            AddCoins(total, false, 0);
            countingWin_ = false;
        }
        StoreChanges();
        Journal(spinInFlight_ ? fmt::format("settle n={} on-launch", spinInFlight_->number) : "credit kind=series-end");
        spinInFlight_.reset();
    }
    scatterSpinning = scattersLeft > 0;
    isNextLevel = levelRewardOwed > 0;
}

void UserData::SettleSpinLeftBehind() {
    if (!spinInFlight_) return;
    PrefsTransaction settled(prefs(), true);
    PayLeftInFlight();
    StoreChanges();
    Journal(fmt::format("settle n={} left-behind", spinInFlight_->number));
    spinInFlight_.reset();
}

void UserData::PayLeftInFlight() {
    // The outcome was drawn when the bet was taken: it is paid as it would have been.
    const SpinOutcome& spin = *spinInFlight_;
    // a part credited while the spin was shown (a cascade's steps) is not paid again
    const double left = ExactCoins(spin.win - spin.paid);
    if (spin.inSeries && !spin.cascade) {
        totalFreeCoins = ExactCoins(totalFreeCoins + left);
        Ledger().won += left;
    } else if (left > 0) {
        AddWin(left, false, 0);
    }
    // the cascade machine's free spins are its own, owed until it plays them
    if (spin.cascade) cascadeFreeSpins += spin.freeSpins;
    else scattersLeft += spin.freeSpins;
    bonusOwed += spin.bonusSymbols;
    PlayEventsOf(engine().runState).SpinSettled(spin, FreeSpinsLeftFor(spin));
    prefs().DeleteKey(prefkeys::kSpinInFlight);
    log().Info(fmt::format("PROFILE: spin {} was left in flight; settled with its win of {} ({} paid before)",
                           spin.number, CoinText(spin.win), CoinText(spin.paid)) +
               (spin.freeSpins > 0 ? fmt::format(" and its {} free spins", spin.freeSpins) : ""));
}

// ---- The hand-over to an external game ----------------------------------------------------

std::string UserData::HandOverText() {
    if (!isDoubleWinScene && !isWheelScene && !isMemoryScene && !isHorceRace && !inExternalBonusGame) return {};
    RunState& run = engine().runState;
    return fmt::format("double={} wheel={} memory={} horse={} external={} bet={} wheelcoins={} memorycoins={} betgame={}",
                       int(isDoubleWinScene), int(isWheelScene), int(isMemoryScene), int(isHorceRace),
                       int(inExternalBonusGame), BetScore::Class(run).coins, WheelScore::Class(run).coins,
                       MemoryScore::Class(run).coins, int(BetScore::Class(run).isBetGame));
}

void UserData::RestoreHandOver(std::string_view text) {
    auto number = [&](std::string_view name) -> std::optional<double> {
        const std::string key = std::string(name) + "=";
        size_t at = text.find(key);
        while (at != std::string_view::npos && at > 0 && text[at - 1] != ' ') at = text.find(key, at + 1);
        if (at == std::string_view::npos) return std::nullopt;
        const std::string value(text.substr(at + key.size(), text.find(' ', at) - at - key.size()));
        char* end = nullptr;
        const double v = std::strtod(value.c_str(), &end);
        if (value.empty() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
        return v;
    };
    const auto dbl = number("double"), wheel = number("wheel"), memory = number("memory"), horse = number("horse"),
               external = number("external"), bet = number("bet"), wheelCoins = number("wheelcoins"),
               memoryCoins = number("memorycoins"), betGame = number("betgame");
    if (!dbl || !wheel || !memory || !horse || !external || !bet || !wheelCoins || !memoryCoins || !betGame) {
        RejectValue(prefkeys::kHandOver, "not a hand-over to an external game", "no hand-over");
        prefs().DeleteKey(prefkeys::kHandOver);
        return;
    }
    // The flags and amounts as the game left them: the slot machine credits them when it starts.
    isDoubleWinScene = *dbl == 1;
    isWheelScene = *wheel == 1;
    isMemoryScene = *memory == 1;
    isHorceRace = *horse == 1;
    inExternalBonusGame = *external == 1;
    RunState& run = engine().runState;
    BetScore::Class(run).coins = *bet;
    BetScore::Class(run).isBetGame = *betGame == 1;
    WheelScore::Class(run).coins = *wheelCoins;
    MemoryScore::Class(run).coins = *memoryCoins;
    log().Info("PROFILE: a hand-over to an external game was under way; its result is credited now");
}

// ---- Fields written as they change --------------------------------------------------------

UserData::Written UserData::Current() {
    Written w;
    w.currentBet = currentBet;
    w.bonusGame = bonusGame;
    w.interstitialCounter = interstitialCounter;
    w.interstitialBonusCounter = interstitialBonusCounter;
    w.freeBonusActive = freeBonusActive;
    w.doubleWinPayout = doubleWinPayout;
    w.isMoreBonus = isMoreBonus;
    w.isMoreScatter = isMoreScatter;
    w.tempBonusFrequency = tempBonusFrequency;
    w.tempScatterFrequency = tempScatterFrequency;
    w.doubleWinSeconds = WholeSecondsUp(doubleWinPayoutTimer);
    w.moreBonusSeconds = WholeSecondsUp(moreBonusTimer);
    w.moreScatterSeconds = WholeSecondsUp(moreScatterTimer);
    w.scattersLeft = scattersLeft;
    w.cascadeFreeSpins = cascadeFreeSpins;
    w.totalFreeCoins = totalFreeCoins;
    w.levelRewardOwed = levelRewardOwed;
    w.bonusOwed = bonusOwed;
    w.pickBonus = pickBonus;
    w.handOver = HandOverText();
    return w;
}

void UserData::StoreChanges() {
    const Written now = Current();
    Written& was = written_;
    Prefs& p = prefs();
    // nothing changed: no transaction at all (this runs every frame)
    const bool same =
        now.currentBet == was.currentBet && now.bonusGame == was.bonusGame &&
        now.interstitialCounter == was.interstitialCounter && now.interstitialBonusCounter == was.interstitialBonusCounter &&
        now.freeBonusActive == was.freeBonusActive && now.doubleWinPayout == was.doubleWinPayout &&
        now.isMoreBonus == was.isMoreBonus && now.isMoreScatter == was.isMoreScatter &&
        now.tempBonusFrequency == was.tempBonusFrequency && now.tempScatterFrequency == was.tempScatterFrequency &&
        now.doubleWinSeconds == was.doubleWinSeconds && now.moreBonusSeconds == was.moreBonusSeconds &&
        now.moreScatterSeconds == was.moreScatterSeconds && now.scattersLeft == was.scattersLeft &&
        now.cascadeFreeSpins == was.cascadeFreeSpins &&
        now.totalFreeCoins == was.totalFreeCoins && now.levelRewardOwed == was.levelRewardOwed &&
        now.bonusOwed == was.bonusOwed && now.pickBonus == was.pickBonus && now.handOver == was.handOver;
    if (same) return;

    PrefsTransaction changes(p, false);
    if (now.currentBet != was.currentBet) p.SetFloat(prefkeys::kCurrentBet, currentBet);
    if (now.bonusGame != was.bonusGame) p.SetInt(prefkeys::kBonusGame, bonusGame);
    if (now.interstitialCounter != was.interstitialCounter) p.SetInt(prefkeys::kInterstitialCounter, interstitialCounter);
    if (now.interstitialBonusCounter != was.interstitialBonusCounter)
        p.SetInt(prefkeys::kInterstitialBonusCounter, interstitialBonusCounter);
    if (now.freeBonusActive != was.freeBonusActive) SetBoolPrefs(prefkeys::kFreeBonusActive, freeBonusActive);
    if (now.doubleWinPayout != was.doubleWinPayout) SetBoolPrefs(prefkeys::kDoubleWinPayout, doubleWinPayout);
    if (now.isMoreBonus != was.isMoreBonus) SetBoolPrefs(prefkeys::kIsMoreBonus, isMoreBonus);
    if (now.isMoreScatter != was.isMoreScatter) SetBoolPrefs(prefkeys::kIsMoreScatter, isMoreScatter);
    if (now.tempBonusFrequency != was.tempBonusFrequency) p.SetInt(prefkeys::kTempBonusFrequency, tempBonusFrequency);
    if (now.tempScatterFrequency != was.tempScatterFrequency)
        p.SetInt(prefkeys::kTempScatterFrequency, tempScatterFrequency);
    // a countdown is stored at the second it reaches: a kill gives back less than a second
    if (now.doubleWinSeconds != was.doubleWinSeconds) p.SetFloat(prefkeys::kDoubleWinPayoutTimer, float(now.doubleWinSeconds));
    if (now.moreBonusSeconds != was.moreBonusSeconds) p.SetFloat(prefkeys::kMoreBonusTimer, float(now.moreBonusSeconds));
    if (now.moreScatterSeconds != was.moreScatterSeconds)
        p.SetFloat(prefkeys::kMoreScatterTimer, float(now.moreScatterSeconds));
    if (now.scattersLeft != was.scattersLeft) p.SetInt(prefkeys::kScattersLeft, scattersLeft);
    if (now.cascadeFreeSpins != was.cascadeFreeSpins) p.SetInt(prefkeys::kCascadeFreeSpins, cascadeFreeSpins);
    if (now.totalFreeCoins != was.totalFreeCoins) p.SetDouble(prefkeys::kTotalFreeCoins, totalFreeCoins);
    if (now.levelRewardOwed != was.levelRewardOwed) p.SetDouble(prefkeys::kLevelRewardOwed, levelRewardOwed);
    if (now.bonusOwed != was.bonusOwed) p.SetInt(prefkeys::kBonusOwed, bonusOwed);
    if (now.pickBonus != was.pickBonus) {
        if (pickBonus.empty()) p.DeleteKey(prefkeys::kPickBonus);
        else p.SetString(prefkeys::kPickBonus, pickBonus);
    }
    if (now.handOver != was.handOver) {
        if (now.handOver.empty()) p.DeleteKey(prefkeys::kHandOver);
        else p.SetString(prefkeys::kHandOver, now.handOver);
    }
    written_ = now;
}

// After every update of the frame and before a scene load: what changed this frame is stored,
// including a result an external game left in a carrier just before it leaves its scene.
void UserData::LateUpdate() { StoreChanges(); }

// ---- The notice ---------------------------------------------------------------------------

void UserData::OnGUI() {
    const std::string problem = prefs().SavingProblem();
    if (problem.empty()) return;
    Gui& gui = engine().Module<Gui>();
    const float sx = float(engine().screen.width) / 480.0f;
    const float sy = float(engine().screen.height) / 800.0f;
    const GuiMatrix previous = gui.matrix();
    gui.SetMatrix(GuiMatrix::Scale(sx, sy));
    // one line across the top of the virtual 480 × 800 screen, over every scene
    gui.Box({10, 4, 460, 26}, "Progress cannot be saved: " + problem);
    gui.SetMatrix(previous);
}

}  // namespace sundral
