// The player profile: balance, level, experience, the counters and timers behind the slot
// machine's offers, their persistence in the preference store, the bonus reminder and the three
// on-screen displays. One per app run, kept across scene loads, found by the tag "Player".
//
// Sources: user_data.cpp (creation, frames, coins and experience, pause and quit),
// user_data_count_up.cpp (the balance display's count-up and its sound),
// user_data_prefs.cpp (preferences, dates, the reminder).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/behaviour.h"
#include "core/clock.h"
#include "core/date_time.h"
#include "profile/carriers.h"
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
    // play coins
    float coins = 0;
    // the balance as shown now; runs up towards coins
    float fluxCoins = 0;
    int level = 0;
    float experience = 0;
    // experience at which the current level began
    float lastLevelExperience = 0;
    // the player accepted the rate-us prompt during this app run
    bool rateusactive = false;
    // rate-us counter value at which the prompt repeats
    int NextrateUs = 8;
    int counterrateUs = 0;
    // experience at which the next level begins
    float experienceToLevel = 0;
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
    float totalFreeCoins = 0;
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

    // ---- Operations --------------------------------------------------------------------------
    // Creation: runs once per profile (EnsureUserData may run it before the engine would).
    void Awake() override;
    void Start() override;
    void Update(float deltaTime) override;
    // Adds (or with a negative amount takes) coins and stores the balance at once. `increment`
    // counts the display up at `speed` × 10 coins per second, accelerating; without it a win
    // jumps the display and plays the coin sound.
    virtual void AddCoins(float amount, bool increment, int speed);
    // Adds experience, stores it, and raises the level by at most one.
    virtual void AddExperience(float amount);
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

    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "UserData"; }

    // Has run its creation steps.
    bool IsCreated() const { return created_; }
    // The current local date-time of the clock the profile reads.
    DateTime Now();

    // horizontal scale of the experience bar at a full level
    static constexpr float kExpBarFullScale = 34;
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
    void WriteFirstRunSet();
    void CountLaunchForRateUs();
    // Shows the displayed balance on the coin label, in a smaller font once it has more digits
    // than the label's box holds.
    void ShowCoinText();

private:
    // Reads that survive a key stored under another type than the field's (see the .cpp).
    float ReadFloat(std::string_view key);
    int ReadInt(std::string_view key);
    void WarnOnce(bool& flag, std::string_view text);

    bool created_ = false;
    // the coin label's own font size, taken the first time it is filled
    int coinFontSize_ = 0;
    bool warnedSounds_ = false;
};

}  // namespace sundral
