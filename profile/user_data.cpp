// The player profile: creation, the first frame, the per-frame work, coins and experience, the
// level-up rule, the displays, the double-win payout, and pause / resume / quit.
#include "profile/user_data.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/engine.h"
#include "core/number_text.h"
#include "core/prefs.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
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

    // 2. The ads manager lives on this object, once per run.
    ads = gameObject().AddComponent<Ads>();
    engine().DontDestroyOnLoad(gameObject());

    // 3. First run.
    if (!prefs().HasKey(prefkeys::kCoins)) WriteFirstRunSet();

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

    // 6. Level and experience, the displays, the reminder.
    level = ReadInt(prefkeys::kLevel);
    experience = ReadFloat(prefkeys::kExperience);
    lastLevelExperience = ReadFloat(prefkeys::kLastLevelExperience);
    experienceToLevel = ReadFloat(prefkeys::kExperienceToLevel);
    fluxCoins = coins;
    ScaleExpBar();
    UpdateUserInfo();
    SetNotification();
}

void UserData::WriteFirstRunSet() {
    Prefs& p = prefs();
    p.SetInt(prefkeys::kLevel, 1);
    p.SetFloat(prefkeys::kExperience, 0);
    p.SetFloat(prefkeys::kLastLevelExperience, 0);
    p.SetFloat(prefkeys::kExperienceToLevel, 1000);
    p.SetInt(prefkeys::kReviewCounter, 1);
    p.SetInt(prefkeys::kBonusGame, 5);
    p.SetInt(prefkeys::kInterstitialCounter, 0);
    // "Coins" marks the first run as done, so it is written last: a run killed half-way through
    // this set writes the whole set again on the next launch.
    p.SetFloat(prefkeys::kCoins, 1000);
}

// The prompt is due on the 3rd launch and then every 5th (8th, 13th, ...): the counter runs
// 4 ... 8 after each due launch. Accepting the prompt adds 10 to the stored counter, which then
// never meets NextrateUs again.
void UserData::CountLaunchForRateUs() {
    reviewCounter = ReadInt(prefkeys::kReviewCounter);
    counterrateUs = ReadInt(prefkeys::kRateUsCounter);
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

void UserData::AddExperience(float amount) {
    experience += amount;
    prefs().SetFloat(prefkeys::kExperience, experience);
    // One level per call, even when the amount crosses several thresholds.
    if (experience >= experienceToLevel) {
        lastLevelExperience = experienceToLevel;
        experienceToLevel += 3000;
        level += 1;
        prefs().SetInt(prefkeys::kLevel, level);
        prefs().SetFloat(prefkeys::kLastLevelExperience, lastLevelExperience);
        prefs().SetFloat(prefkeys::kExperienceToLevel, experienceToLevel);
        isNextLevel = true;
    }
    UpdateUserInfo();
    ScaleExpBar();
}

void UserData::ScaleExpBar() {
    SpriteRenderer* bar = expBar.Get();
    if (!bar) return;
    const float span = experienceToLevel - lastLevelExperience;
    // an empty or inverted level (a damaged store) shows an empty bar rather than a NaN scale
    const float progress = span > 0 ? (experience - lastLevelExperience) / span : 0.0f;
    // experience past the threshold (two levels in one spin) would run the fill out of its frame
    bar->transform().localScale.x = std::clamp(progress, 0.0f, 1.0f) * kExpBarFullScale;
}

void UserData::ShowCoinText() {
    TextMesh* label = coinText.Get();
    if (!label) return;
    // The label starts 0.3 units into its box and has 0.93 units to the box's inner right edge;
    // a bold digit is about 0.7 em wide. The balance is set as large as fits that room, never
    // larger than the label's own size (five digits shrink a little, eight to about half).
    constexpr float kRoom = 0.93f, kDigitEm = 0.7f;
    if (coinFontSize_ == 0) coinFontSize_ = label->fontSize;
    label->text = WholeNumberText(fluxCoins);
    const float digits = float(std::max<size_t>(1, label->text.size()));
    const float emPerFontSize = label->characterSize * 0.1f;
    const int fits = emPerFontSize > 0 ? int(kRoom / (digits * kDigitEm * emPerFontSize)) : coinFontSize_;
    label->fontSize = std::clamp(fits, 1, coinFontSize_);
}

void UserData::UpdateUserInfo() {
    ShowCoinText();
    if (TextMesh* t = levelText.Get()) t->text = std::to_string(level);
    if (TextMesh* t = expText.Get())
        t->text = WholeNumberText(experience) + " / " + WholeNumberText(experienceToLevel);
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
