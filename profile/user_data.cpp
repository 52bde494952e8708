// The player profile: creation, the first frame, the per-frame work, coins and experience, the
// level-up rule, the displays, the double-win payout, and pause / resume / quit.
#include "profile/user_data.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "core/engine.h"
#include "core/number_text.h"
#include "core/prefs.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "profile/play_statistics.h"
#include "profile/pref_keys.h"
#include "services/ads/ads.h"

namespace sundral {

UserData::UserData() = default;
UserData::~UserData() = default;

const CallTable* UserData::Calls() const {
    static const CallTable table = CallTable::Of<UserData>({
        {"UpdateUserInfo", &UserData::UpdateUserInfo},
        {"SetDoubleWinPayout", &UserData::SetDoubleWinPayout},
        {"ResetDoubleWinPayout", &UserData::ResetDoubleWinPayout},
        {"SavePrefs", &UserData::SavePrefs},
        {"LoadPrefs", &UserData::LoadPrefs},
        {"setLastFreeBonus", &UserData::setLastFreeBonus},
        {"SetNotification", &UserData::SetNotification},
    }, Behaviour::Calls());
    return &table;
}

// ---- Creation --------------------------------------------------------------------------------

void UserData::Awake() {
    if (created_) return;
    created_ = true;

    // 1. Run-wide flags, the carriers, the fixed periods.
    doubleWinEnabled = true;
    betScore = std::make_unique<BetScore>(engine().runState);
    wheelScore = std::make_unique<WheelScore>(engine().runState);
    memoryScore = std::make_unique<MemoryScore>(engine().runState);
    freeBonusPeriod = kFreeBonusPeriodSeconds;
    notificationPeriod = kNotificationPeriodSeconds;
    log().Info("UserData awake");
    // the player's statistics hear every spin and credit of the run from here on
    StatisticsOf(engine());

    // 2. The ads manager lives on this object, once per run.
    ads = gameObject().AddComponent<Ads>();
    engine().DontDestroyOnLoad(gameObject());

    // 3. The first-run set, key by key: each missing key gets its own first-run value when it is
    //    read (LoadPrefs, the rate-us counting and the level below), never the set over the rest.
    //    One transaction, so a kill cannot leave half of the defaults.
    PrefsTransaction launch(prefs(), true);

    // 4. The saved state and the free-bonus stamp; the first free-bonus check comes 0.4 s later.
    LoadPrefs();
    intervalTimer = kFirstFreeBonusCheckAt;
    lastFreeBonusDate = GetTimePrefs(prefkeys::kLastFreeBonus);
    // A stamp more than a period ahead of the clock was written under a wrong clock; kept, it
    // would hold the free bonus back until that date.
    if ((lastFreeBonusDate - Now()).TotalSeconds() > double(freeBonusPeriod)) {
        log().Warning("PROFILE: LastFreeBonus lies in the future; the current time is stored instead");
        setLastFreeBonus();
    }

    // 5. Launch counting for the rate-us prompt.
    CountLaunchForRateUs();

    // 6. Level and experience, play a killed run left under way, the displays, the reminder.
    ReadLevelAndExperience();
    LoadPlayUnderWay();
    SettleInterruptedPlay();
    written_ = Current();
    fluxCoins = coins;
    ScaleExpBar();
    UpdateUserInfo();
    SetNotification();
}


// The prompt is due on the 3rd launch and then every 5th (8th, 13th, ...): the counter runs
// 4 ... 8 after each due launch. Accepting the prompt adds 10 to the stored counter, which then
// never meets NextrateUs again.
void UserData::CountLaunchForRateUs() {
    constexpr double kCount = std::numeric_limits<int>::max() - 100;
    reviewCounter = ReadInt(prefkeys::kReviewCounter,
                            {.min = 1, .max = kCount, .missing = 1, .fallback = 1, .whole = true, .writeMissing = true});
    counterrateUs = ReadInt(prefkeys::kRateUsCounter, {.min = 0, .max = kCount, .missing = 0, .fallback = 0, .whole = true});
    if (!rateusactive) {
        NextrateUs = 8;
        counterrateUs += 1;
        log().Info(fmt::format("Rate Us {}", counterrateUs));
    }
    if (reviewCounter == 3 || counterrateUs == NextrateUs) {
        review = true;
        counterrateUs = 3;
    }
    log().Info(fmt::format("ReviewCounter {}", reviewCounter));
    reviewCounter += 1;
    prefs().SetInt(prefkeys::kRateUsCounter, counterrateUs);
    prefs().SetInt(prefkeys::kReviewCounter, reviewCounter);
}

void UserData::Start() {
    nextDoubleWinPopup = 300;
    counterDoubleWin = 200;
    nextBonus = 30;
    log().Info("UserData variable");
}

// ---- Every frame -----------------------------------------------------------------------------

void UserData::Update(float deltaTime) {
    CountUp(deltaTime);
    CheckFreeBonus(deltaTime);
    CountDownDoubleWin(deltaTime);
}

void UserData::CheckFreeBonus(float deltaTime) {
    if (freeBonusActive) return;
    intervalTimer += deltaTime;
    if (intervalTimer <= kFreeBonusCheckSeconds) return;
    intervalTimer = 0;
    const double seconds = (Now() - lastFreeBonusDate).TotalSeconds();
    log().Info(fmt::format("Seconds since the last free bonus: {:.0f}", seconds));
    if (seconds <= double(freeBonusPeriod)) return;
    freeBonusActive = true;
    if (GameObject* slotCamera = engine().Find("SlotCamera")) slotCamera->SendMessage("ShowCollectBonus");
}

void UserData::CountDownDoubleWin(float deltaTime) {
    if (!doubleWinPayout) return;
    doubleWinPayoutTimer -= deltaTime;
    if (doubleWinPayoutTimer <= 0) ResetDoubleWinPayout();
}

// ---- Coins and experience --------------------------------------------------------------------

void UserData::AddExperience(double amount) {
    PrefsTransaction together(prefs(), false);
    experience = ExactCoins(experience + amount);
    prefs().SetDouble(prefkeys::kExperience, experience);
    // One level per call, even when the amount crosses several thresholds.
    if (experience >= experienceToLevel) {
        lastLevelExperience = experienceToLevel;
        experienceToLevel += kThresholdStep;
        level += 1;
        prefs().SetInt(prefkeys::kLevel, level);
        prefs().SetDouble(prefkeys::kLastLevelExperience, lastLevelExperience);
        prefs().SetDouble(prefkeys::kExperienceToLevel, experienceToLevel);
        isNextLevel = true;
        // the reward of the level now reached, paid by the slot machine's level-up banner; a
        // second level reached before it is paid replaces it (one banner, the newest level)
        levelRewardOwed = double(level) * kRewardPerLevel;
        prefs().SetDouble(prefkeys::kLevelRewardOwed, levelRewardOwed);
        written_.levelRewardOwed = levelRewardOwed;
    }
    UpdateUserInfo();
    ScaleExpBar();
}

void UserData::ScaleExpBar() {
    SpriteRenderer* bar = expBar.Get();
    if (!bar) return;
    const double span = experienceToLevel - lastLevelExperience;
    // an empty or inverted level (a damaged store) shows an empty bar rather than a NaN scale
    const double progress = span > 0 ? (experience - lastLevelExperience) / span : 0.0;
    // experience past the threshold (two levels in one spin) would run the fill out of its frame
    bar->transform().localScale.x = float(std::clamp(progress, 0.0, 1.0)) * kExpBarFullScale;
}

void UserData::ShowCoinText() {
    TextMesh* label = coinText.Get();
    if (!label) return;
    // The label starts 0.3 units into its box and has 0.93 units to the box's inner right edge;
    // a bold digit is about 0.7 em wide. The balance is set as large as fits that room, never
    // larger than the label's own size (five digits shrink a little, eight to about half).
    constexpr float kRoom = 0.93f, kDigitEm = 0.7f;
    if (coinFontSize_ == 0) coinFontSize_ = label->fontSize;
    label->text = CoinText(fluxCoins);
    const float digits = float(std::max<size_t>(1, label->text.size()));
    const float emPerFontSize = label->characterSize * 0.1f;
    const int fits = emPerFontSize > 0 ? int(kRoom / (digits * kDigitEm * emPerFontSize)) : coinFontSize_;
    label->fontSize = std::clamp(fits, 1, coinFontSize_);
}

void UserData::UpdateUserInfo() {
    ShowCoinText();
    if (TextMesh* t = levelText.Get()) t->text = std::to_string(level);
    const std::string expWords = CoinText(experience) + " / " + CoinText(experienceToLevel);
    if (TextMesh* t = expText.Get()) t->text = expWords;
    if (TextMesh* t = expTextShadow.Get()) t->text = expWords;
}

// ---- Double-win payout -----------------------------------------------------------------------

void UserData::SetDoubleWinPayout() {
    doubleWinPayout = true;
    doubleWinPayoutTimer = kDoubleWinPayoutSeconds;
    log().Info("DoubleWinPayout set");
}

void UserData::ResetDoubleWinPayout() {
    doubleWinPayout = false;
    log().Info("DoubleWinPayout reset");
}

// ---- Pause, resume, quit ---------------------------------------------------------------------

void UserData::OnApplicationPause(bool paused) {
    if (paused) {
        SavePrefs();
        log().Info("User on pause True save prefs");
    } else {
        LoadPrefs();
        log().Info("User on pause False load prefs");
    }
    // the reminder always comes a full period after the player last left or opened the app
    SetNotification();
}

void UserData::OnApplicationQuit() {
    log().Info("User on quit save prefs");
    SavePrefs();
    SetNotification();
}

}  // namespace sundral
