// The player profile: balance, level, experience, the counters and timers behind the slot
// machine's offers, their persistence in the preference store, the bonus reminder and the three
// on-screen displays. One per app run, kept across scene loads, found by the tag "Player".
//
// Sources: user_data.cpp (creation, frames, coins and experience, pause and quit),
// user_data_count_up.cpp (the balance display's count-up and its sound),
// user_data_prefs.cpp (preferences checked key by key, dates, the reminder),
// user_data_progress.cpp (each spin's transactions, play under way kept and resumed, the
// fields written as they change, the notice when progress cannot be saved).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/behaviour.h"
#include "core/clock.h"
#include "core/date_time.h"
#include "profile/carriers.h"
#include "profile/coins.h"
#include "profile/play_events.h"
#include "profile/spin_record.h"
#include "slot/rules/records.h"

namespace sundral {

class AudioSource;
class Notifications;
class Prefs;
class SpriteRenderer;
class TextMesh;
struct AudioClip;

class UserData : public Behaviour {
public:
    UserData();
    ~UserData() override;

    // ---- Fixed timings, seconds (each has this one home) -----------------------------------
    // between two free bonuses
    static constexpr int kFreeBonusPeriodSeconds = 10800;
    // until, and between, bonus reminders
    static constexpr int kNotificationPeriodSeconds = 172800;
    // between two free-bonus checks
    static constexpr float kFreeBonusCheckSeconds = 5;
    // the check clock at creation, so the first check comes 0.4 s after it
    static constexpr float kFirstFreeBonusCheckAt = 4.6f;
    // how long the double-win payout boost runs
    static constexpr float kDoubleWinPayoutSeconds = 300;

    // ---- Displays (set by the profile's template, or by a scene) -----------------------------
    Ref<TextMesh> coinText;
    Ref<TextMesh> levelText;
    // "experience / experienceToLevel"
    Ref<TextMesh> expText;
    // the numbers' shadow, following expText
    Ref<TextMesh> expTextShadow;
    // horizontal scale = progress within the level × kExpBarFullScale
    Ref<SpriteRenderer> expBar;
    // entry 0: the count-up sound; entry 1: the one-shot coin sound
    std::vector<AudioInfo> audioInfo;

    // ---- Balance, level and experience -------------------------------------------------------
    // play coins, exact (profile/coins.h)
    double coins = 0;
    // the balance as shown now; runs up towards coins
    double fluxCoins = 0;
    int level = 0;
    // the sum of every spin's total bet, exact
    double experience = 0;
    // experience at which the current level began
    double lastLevelExperience = 0;
    // the player accepted the rate-us prompt during this app run
    bool rateusactive = false;
    // rate-us counter value at which the prompt repeats
    int NextrateUs = 8;
    int counterrateUs = 0;
    // experience at which the next level begins
    double experienceToLevel = 0;
    // count-up speed of the shown balance, coins per second
    int incrementMuliplier = 0;

    // ---- Offers and boosts -------------------------------------------------------------------
    // the slot machine may offer the double-win payout (cleared for the run by "do not offer")
    bool doubleWinEnabled = true;
    // the double-win payout boost runs; the slot machine doubles payouts
    bool doubleWinPayout = false;
    // spin count at which the double-win offer is shown
    int nextDoubleWinPopup = 300;
    // spins counted towards the double-win offer
    int counterDoubleWin = 200;
    // index into the machine's bet table, a whole number held in a float
    float currentBet = 0;
    // set by the slot machine when it leaves its scene for another one
    bool dataSaved = false;
    // the last spin won and may be gambled in the double-up game
    bool winDoubleBet = false;
    // spins counted towards the bonus-spin offer
    int counterBonus = 0;
    int nextBonus = 30;

    // ---- Cross-scene hand-over ---------------------------------------------------------------
    // made at creation; they share the run's class-wide amounts
    std::unique_ptr<BetScore> betScore;
    std::unique_ptr<WheelScore> wheelScore;
    std::unique_ptr<MemoryScore> memoryScore;
    // which external game the slot machine left for
    bool isDoubleWinScene = false;
    bool isWheelScene = false;
    bool isMemoryScene = false;
    bool isHorceRace = false;
    // a level-up happened that the slot machine has not shown yet
    bool isNextLevel = false;

    // ---- Rate-us prompt ----------------------------------------------------------------------
    // number of this launch, 1 on the first
    int reviewCounter = 0;
    // the rate-us prompt is due in this app run
    bool review = false;

    // per-frame growth of the count-up speed
    float fluxInc = 0;
    // seconds left of the double-win payout boost; counted down by the profile in every scene
    float doubleWinPayoutTimer = 0;
    // seconds left of the more-bonus boost; counted down by the slot machine in its scene
    float moreBonusTimer = 0;
    // seconds since the last free-bonus check
    float intervalTimer = kFirstFreeBonusCheckAt;
    // the bonus symbol's frequency saved while the more-bonus boost runs
    int tempBonusFrequency = 0;
    bool isMoreBonus = false;
    // seconds left of the more-scatter boost; counted down by the slot machine
    float moreScatterTimer = 0;
    int tempScatterFrequency = 0;
    bool isMoreScatter = false;

    // ---- Free spins and bonus games ----------------------------------------------------------
    // free spins left
    int scattersLeft = 0;
    // free spins are running
    bool scatterSpinning = false;
    // coins won during the current free spins
    double totalFreeCoins = 0;
    // free spins the cascade machine owes (its own, never the series above): added when the spin
    // that won them settles, taken off when a free spin is accepted; the machine plays them
    int cascadeFreeSpins = 0;
    // the free bonus is ready to be collected
    bool freeBonusActive = false;
    // bonus-game rotation, 1 to 5
    int bonusGame = 0;
    // an external bonus game is being entered or played
    bool inExternalBonusGame = false;
    // a bonus game of any kind runs
    bool inBonusGame = false;
    // returns from the double-up game since the last interstitial
    int interstitialCounter = 0;
    // bonus games ended since the last interstitial
    int interstitialBonusCounter = 0;

    // ---- Free bonus and reminder -------------------------------------------------------------
    // when the free bonus was last collected (local time)
    DateTime lastFreeBonusDate;
    // the stored text of the last date read or written by the time operations
    std::string lastFreeBonus;
    // seconds between free bonuses
    int freeBonusPeriod = kFreeBonusPeriodSeconds;
    // seconds until, and between, bonus reminders
    int notificationPeriod = kNotificationPeriodSeconds;

    // the ads manager (ads/), attached to the profile object at creation once it exists
    Ref<Behaviour> ads;
    // the coin, experience and level display groups, shown and hidden by the slot machine
    Ref<GameObject> objCoinInfo;
    Ref<GameObject> objExpInfo;
    Ref<GameObject> objLevelInfo;

    // ---- Play under way: stored as it changes, resumed by the next launch -------------------
    // the level-up reward not yet paid; 0 when none
    double levelRewardOwed = 0;
    // bonus symbols of a spin settled at launch whose bonus game has not begun; 0 when none
    int bonusOwed = 0;
    // the pick bonus in progress in its stored form (profile/spin_record.h); "" when none
    std::string pickBonus;
    // spins accepted in this profile's life
    int spinCount = 0;

    // ---- Operations --------------------------------------------------------------------------
    // Creation: runs once per profile (EnsureUserData may run it before the engine would).
    void Awake() override;
    void Start() override;
    void Update(float deltaTime) override;
    // Adds (or with a negative amount takes) coins and stores the balance at once. `increment`
    // counts the display up at `speed` × 10 coins per second, accelerating; without it a win
    // jumps the display and plays the coin sound. Counted as granted in the run's ledger.
    virtual void AddCoins(double amount, bool increment, int speed);
    // Adds experience, stores it, and raises the level by at most one; a level reached owes
    // its reward (100 coins a level) until the slot machine pays it.
    virtual void AddExperience(double amount);
    virtual void UpdateUserInfo();
    virtual void SetDoubleWinPayout();
    virtual void ResetDoubleWinPayout();
    void OnApplicationQuit() override;
    virtual void SavePrefs();
    virtual void LoadPrefs();
    void OnApplicationPause(bool paused) override;
    virtual void SetBoolPrefs(std::string_view key, bool value);
    virtual bool GetBoolPrefs(std::string_view key);
    // Stores a date-time as the decimal text of its packed form; keeps the text in lastFreeBonus.
    virtual void SetTimePrefs(std::string_view key, DateTime value);
    // Reads a stored date-time. Missing or unreadable text: the current time is stored and
    // returned (a damaged stamp postpones the free bonus by one period; it is never granted
    // early and the game never stops on it).
    virtual DateTime GetTimePrefs(std::string_view key);
    // The player collected the free bonus now.
    virtual void setLastFreeBonus();
    // Cancels and reschedules reminder 1, due notificationPeriod seconds from now and repeating.
    virtual void SetNotification();

    // ---- Each spin written whole (user_data_progress.cpp) ---------------------------------------
    // A spin is accepted: takes its bet and stores, with the experience already added, its
    // outcome and whatever else changed, all in the caller's durable transaction.
    void AcceptSpin(SpinOutcome outcome);
    // The spin in flight has settled: its win and whatever it set off are credited or stored
    // by the caller inside its durable transaction; this clears the spin.
    void SettleSpin();
    // Part of the spin in flight's win is shown now (a cascade's winning step): credited to the
    // balance like AddWin and marked paid in the record, in one transaction with its journal
    // line, so that a settlement after a kill pays only what is left.
    void PaySpinPart(double amount, bool increment, int speed);
    // A spin's line win: to the balance like AddCoins, counted as won in the ledger (a free-spin
    // series' total was counted spin by spin: `countAsWon` false).
    void AddWin(double amount, bool increment, int speed, bool countAsWon = true);
    // The outcome of the spin in flight, nullopt when none.
    const std::optional<SpinOutcome>& SpinInFlight() const { return spinInFlight_; }
    // The spin in flight lost its scene before its end (the cascade machine's Lobby button works
    // while it drops): settled now as a launch settles it, in one durable transaction.
    void SettleSpinLeftBehind();
    // Free spins still to play of the kind `spin` belongs to: the reel machine's series, or the
    // cascade machine's owed spins for a cascade's spin.
    int FreeSpinsLeftFor(const SpinOutcome& spin) const;
    // Writes every persisted field that changed since it was last written (the bet step, the
    // rotation, the boosts and their timers to the second, the counters, play under way).
    // Runs after every frame; the spin's transactions run it so their changes go with them.
    void StoreChanges();
    // Appends a line to the coin journal (when the program keeps one) with the state after it.
    void Journal(std::string_view head);
    // A credit outside the spins' line wins, made by the caller (in its transaction): its journal
    // line, and the play listeners told (profile/play_events.h).
    void Credited(CreditKind kind, double amount);
    // The run's coin accounts.
    CoinLedger& Ledger();
    // The store the profile writes to.
    Prefs& Store() { return prefs(); }

    void LateUpdate() override;
    // The notice that progress cannot be saved, while the store says so.
    void OnGUI() override;

    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "UserData"; }
    // the profile's counts, coins and timers (user_data_state_hash.cpp)
    void HashState(StateHash& hash) const override;

    // Has run its creation steps.
    bool IsCreated() const { return created_; }
    // The current local date-time of the clock the profile reads.
    DateTime Now();

    // horizontal scale of the experience bar at a full level
    static constexpr float kExpBarFullScale = 34;
    static constexpr double kFirstRunCoins = 1000;
    // level n ends at kFirstThreshold + kThresholdStep × (n − 1)
    static constexpr double kFirstThreshold = 1000;
    static constexpr double kThresholdStep = 3000;
    static constexpr double kRewardPerLevel = 100;
    // the longest each boost runs, seconds
    static constexpr double kDoubleWinSeconds = 300;
    static constexpr double kSymbolBoostSeconds = 120;
    // the reminder's id with the notification service
    static constexpr int kReminderId = 1;

protected:
    // The engine's services (never missing: a run without its own has the engine's stand-ins).
    Prefs& prefs();
    const Clock& clock();
    Notifications& notifications();
    // The profile object's audio player, or nullptr.
    AudioSource* soundSource();
    // Sound entry `index` as a clip, or nullptr (missing entry or file).
    std::shared_ptr<AudioClip> SoundClip(size_t index);

    // Frame steps.
    void CountUp(float deltaTime);
    void CheckFreeBonus(float deltaTime);
    void CountDownDoubleWin(float deltaTime);
    void ScaleExpBar();
    // Launch: the spin left in flight is paid, a series with no spins left is credited, the
    // hand-over to an external game is restored for the slot machine to credit.
    void SettleInterruptedPlay();
    // The spin in flight paid as drawn (what is left of its win, its free spins, its bonus game
    // owed) and its record removed, inside the caller's transaction.
    void PayLeftInFlight();
    void LoadPlayUnderWay();
    void ReadLevelAndExperience();
    void CountLaunchForRateUs();
    // Shows the displayed balance on the coin label, in a smaller font once it has more digits
    // than the label's box holds.
    void ShowCoinText();

private:
    // Checked reads (see the .cpp): a missing key gives `missing`; a value of another type is
    // read through the type it has; a value outside [min, max] (or not whole when `whole`) is
    // logged once with its key, set aside in the store and replaced by `fallback`.
    struct NumberRule {
        double min;
        double max;
        double missing;
        double fallback;
        bool whole = false;
        // a finite value outside the range is cut back into it instead of replaced
        bool clamp = false;
        // written back when missing (one of the first-run set)
        bool writeMissing = false;
    };
    double ReadNumber(std::string_view key, const NumberRule& rule, bool asInt);
    double ReadFloat(std::string_view key, const NumberRule& rule) { return ReadNumber(key, rule, false); }
    int ReadInt(std::string_view key, const NumberRule& rule) { return int(ReadNumber(key, rule, true)); }
    bool ReadBool(std::string_view key);
    void RejectValue(std::string_view key, std::string_view why, std::string_view replacement);
    void WarnOnce(bool& flag, std::string_view text);
    // the hand-over flags and carriers in their stored form ("" when no game is under way)
    std::string HandOverText();
    void RestoreHandOver(std::string_view text);

    // What StoreChanges last wrote (or read), field by field.
    struct Written {
        double currentBet = 0;
        int bonusGame = 0, interstitialCounter = 0, interstitialBonusCounter = 0;
        bool freeBonusActive = false, doubleWinPayout = false, isMoreBonus = false, isMoreScatter = false;
        int tempBonusFrequency = 0, tempScatterFrequency = 0;
        // the countdowns in whole seconds (rounded up): written once a second, not every frame
        int doubleWinSeconds = 0, moreBonusSeconds = 0, moreScatterSeconds = 0;
        int scattersLeft = 0, cascadeFreeSpins = 0;
        double totalFreeCoins = 0, levelRewardOwed = 0;
        int bonusOwed = 0;
        std::string pickBonus, handOver;
    };
    Written Current();
    Written written_;
    // AddWin is crediting: the ledger counts the amount as won, not granted
    bool countingWin_ = false;
    std::optional<SpinOutcome> spinInFlight_;

    bool created_ = false;
    // the coin label's own font size, taken the first time it is filled
    int coinFontSize_ = 0;
    bool warnedSounds_ = false;
};

}  // namespace sundral
