// OlvarSlots' boosts and offers: the boost panel's three offers, the double-payout offer shown
// every few spins, the more-bonus and more-scatter boosts with their two-minute countdowns, and
// the hand-off of rewarded videos and interstitials to the profile's ads manager.
#include "slot/main/olvar_slots.h"

#include <algorithm>
#include <cmath>

#include "core/device.h"
#include "core/engine.h"
#include "core/number_text.h"
#include "core/text_mesh.h"
#include "core/prefs.h"
#include "profile/user_data.h"

namespace sundral {

namespace {

// How long a symbol boost runs, seconds.
constexpr float kSymbolBoostSeconds = 120;

bool Online(const Engine& engine) { return engine.services.device->IsInternetReachable(); }

bool IsFrequency(int value) {
    return value >= int(Frequency::MostCommon) && value <= int(Frequency::Rare);
}

// A boost makes its symbol Common; a symbol authored Common or more common than that would be
// left as it is or made rarer by the boost bought for it, so it is raised one class instead.
Frequency BoostedFrequency(int authored) {
    if (!IsFrequency(authored)) return Frequency::Common;
    return Frequency(std::min(int(Frequency::Common), std::max(int(Frequency::MostCommon), authored - 1)));
}

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

// One symbol boost's share of the profile and the machine, so both boosts run the same code.
struct SymbolBoost {
    bool& running;
    float& timer;
    int& remembered;
    size_t symbol;
    Ref<GameObject>& timerObject;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The boost panel and the double-payout offer
// ---------------------------------------------------------------------------------------------

// An offer that is granted for a video needs the network for the video; without it the
// player is told so and nothing is granted.
static bool OfferNeedsConnection(OlvarSlots& m, const Ref<GameObject>& offerPanel) {
    if (Online(m.engine())) return true;
    Show(m.NoInternetPanel, true);
    Show(offerPanel, false);
    return false;
}

void OlvarSlots::Doublepayout() {
    if (!OfferNeedsConnection(*this, boostPanel)) return;
    // The boost does not wait for the video: it is granted whatever the video does.
    if (userData) userData->SetDoubleWinPayout();
    Show(boostPanel, false);
    VideoAds();
}

void OlvarSlots::Morebonus() {
    if (!OfferNeedsConnection(*this, boostPanel)) return;
    SetMoreBonus();
    Show(boostPanel, false);
    VideoAds();
}

void OlvarSlots::MoreScater() {
    if (!OfferNeedsConnection(*this, boostPanel)) return;
    SetMoreScatter();
    Show(boostPanel, false);
    VideoAds();
}

void OlvarSlots::watchnow() {
    if (!OfferNeedsConnection(*this, DoubleWinPanel)) return;
    Show(DoubleWinPanel, false);
    if (userData) userData->SetDoubleWinPayout();
    VideoAds();
}

void OlvarSlots::notnow() { Show(DoubleWinPanel, false); }

void OlvarSlots::dontofferagain() {
    Show(DoubleWinPanel, false);
    if (userData) userData->doubleWinEnabled = false;
}

// ---------------------------------------------------------------------------------------------
// The symbol boosts
// ---------------------------------------------------------------------------------------------

void OlvarSlots::SetMoreBonus() {
    if (!userData) return;
    UserData& p = *userData;
    // Taken again while it runs, the symbol's own frequency is already remembered; remembering
    // now would keep the boosted one for good.
    if (!p.isMoreBonus && size_t(kBonusSymbolIndex) < iconInfo.size()) p.tempBonusFrequency = int(iconInfo[size_t(kBonusSymbolIndex)].frequency);
    SetBonusFrequency();
    p.isMoreBonus = true;
    Show(bonusTimerObject, true);
    p.moreBonusTimer = kSymbolBoostSeconds;
    setDisplayedTimer(bonusTimerObject.Get(), p.moreBonusTimer);
}

void OlvarSlots::SetBonusFrequency() {
    if (size_t(kBonusSymbolIndex) >= iconInfo.size()) return;
    iconInfo[size_t(kBonusSymbolIndex)].frequency = BoostedFrequency(userData ? userData->tempBonusFrequency : -1);
    // the next strips are drawn with it
    drawTable_ = DrawTable::FromIcons(iconInfo);
}

void OlvarSlots::ReSetMoreBonus() {
    if (!userData) return;
    UserData& p = *userData;
    if (size_t(kBonusSymbolIndex) < iconInfo.size() && IsFrequency(p.tempBonusFrequency)) {
        iconInfo[size_t(kBonusSymbolIndex)].frequency = Frequency(p.tempBonusFrequency);
        drawTable_ = DrawTable::FromIcons(iconInfo);
    }
    p.isMoreBonus = false;
    Show(bonusTimerObject, false);
}

void OlvarSlots::SetMoreScatter() {
    if (!userData) return;
    UserData& p = *userData;
    if (!p.isMoreScatter && size_t(kScatterSymbolIndex) < iconInfo.size())
        p.tempScatterFrequency = int(iconInfo[size_t(kScatterSymbolIndex)].frequency);
    SetScatterFrequency();
    p.isMoreScatter = true;
    Show(scatterTimerObject, true);
    p.moreScatterTimer = kSymbolBoostSeconds;
    setDisplayedTimer(scatterTimerObject.Get(), p.moreScatterTimer);
}

void OlvarSlots::SetScatterFrequency() {
    if (size_t(kScatterSymbolIndex) >= iconInfo.size()) return;
    iconInfo[size_t(kScatterSymbolIndex)].frequency = BoostedFrequency(userData ? userData->tempScatterFrequency : -1);
    drawTable_ = DrawTable::FromIcons(iconInfo);
}

void OlvarSlots::ReSetMoreScatter() {
    if (!userData) return;
    UserData& p = *userData;
    if (size_t(kScatterSymbolIndex) < iconInfo.size() && IsFrequency(p.tempScatterFrequency)) {
        iconInfo[size_t(kScatterSymbolIndex)].frequency = Frequency(p.tempScatterFrequency);
        drawTable_ = DrawTable::FromIcons(iconInfo);
    }
    p.isMoreScatter = false;
    Show(scatterTimerObject, false);
}

void OlvarSlots::setDisplayedTimer(GameObject* object, float timer) {
    if (!object) return;
    TextMesh* label = object->GetComponent<TextMesh>();
    if (!label) label = object->GetComponentInChildren<TextMesh>();
    // the last frame of a countdown may overshoot below zero; it reads 00:00, not 00:-01
    if (label) label->text = TimerText(std::max(timer, 0.0f));
}

void OlvarSlots::RestoreBoosts() {
    UserData* p = userData.Get();
    const bool moreBonus = p && p->isMoreBonus;
    const bool moreScatter = p && p->isMoreScatter;
    Show(bonusTimerObject, moreBonus);
    Show(scatterTimerObject, moreScatter);
    if (!p) return;

    // The symbol table came fresh with the scene, so it holds the symbols' own frequencies.
    // A remembered one the store damaged is replaced by the scene's, and a stored countdown
    // that is not a number or longer than a boost ever runs is cut back, so a boost can
    // neither stay on for good nor leave a symbol boosted when it ends.
    auto repair = [&](SymbolBoost b) {
        if (!b.running) return;
        if (!IsFrequency(b.remembered) && b.symbol < iconInfo.size()) b.remembered = int(iconInfo[b.symbol].frequency);
        b.timer = std::isfinite(b.timer) ? std::clamp(b.timer, 0.0f, kSymbolBoostSeconds) : 0.0f;
        setDisplayedTimer(b.timerObject.Get(), b.timer);
    };
    repair({p->isMoreBonus, p->moreBonusTimer, p->tempBonusFrequency, size_t(kBonusSymbolIndex), bonusTimerObject});
    repair({p->isMoreScatter, p->moreScatterTimer, p->tempScatterFrequency, size_t(kScatterSymbolIndex), scatterTimerObject});

    if (p->isMoreBonus) SetBonusFrequency();
    if (p->isMoreScatter) SetScatterFrequency();
}

void OlvarSlots::CountDownBoosts(float deltaTime) {
    if (!userData) return;
    UserData& p = *userData;
    if (p.isMoreBonus) {
        p.moreBonusTimer -= deltaTime;
        setDisplayedTimer(bonusTimerObject.Get(), p.moreBonusTimer);
        if (!(p.moreBonusTimer > 0)) ReSetMoreBonus();
    }
    if (p.isMoreScatter) {
        p.moreScatterTimer -= deltaTime;
        setDisplayedTimer(scatterTimerObject.Get(), p.moreScatterTimer);
        if (!(p.moreScatterTimer > 0)) ReSetMoreScatter();
    }
}

// ---------------------------------------------------------------------------------------------
// Out of money
// ---------------------------------------------------------------------------------------------

void OlvarSlots::GetCoin() {
    Show(isOutofMoney, false);
    // Free coins never depend on the network or the video: a player who ran dry can go on.
    if (userData) {
        PrefsTransaction granted(userData->Store(), true);
        userData->AddCoins(1000, false, 1);
        userData->Credited(CreditKind::Gift, 1000);
    }
    VideoAds();
}

// ---------------------------------------------------------------------------------------------
// Ads
// ---------------------------------------------------------------------------------------------

// The ads manager is attached to the profile; a profile without one shows no ads. Nothing it
// returns changes the game.
void OlvarSlots::VideoAds() {
    if (userData && userData->ads) userData->ads->CallByName("ShowVideo");
}

void OlvarSlots::InterstitialAds() {
    if (userData && userData->ads) userData->ads->CallByName("ShowInterstitial");
}

}  // namespace sundral
