// UIManager: the wheel balance and its store, the skin lists, the turn buttons by turn type, the
// free and paid turns, and the prize texts with the carrier write.
#include "bonus/wheel/ui_manager.h"

#include <climits>
#include <string>

#include <fmt/format.h>

#include "bonus/wheel/spin_turn_timer.h"
#include "bonus/wheel/spin_wheel.h"
#include "core/engine.h"
#include "core/prefs.h"
#include "core/resources.h"
#include "core/ui.h"

namespace sundral {

namespace {
// Wheel pictures are drawn at 100 pixels per world unit.
constexpr float kSkinPixelsPerUnit = 100;
// A chunk picture is a wedge with its tip at the bottom centre: the tip sits on the wheel's hub.
constexpr Vec2 kChunkPivot{0.5f, 0};

std::vector<std::shared_ptr<Sprite>> LoadSkins(Resources& res, std::string_view folder, Vec2 pivot = {0.5f, 0.5f}) {
    auto list = res.LoadAllSprites(folder, kSkinPixelsPerUnit);
    for (auto& sprite : list) sprite->pivot = pivot;
    return list;
}

int SaturatingAdd(int a, int b) {
    const long long sum = (long long)a + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : int(sum);
}
}  // namespace

void ShowButton(UIButton* button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

UIManager::UIManager() = default;
UIManager::~UIManager() = default;

const CallTable* UIManager::Calls() const {
    static const CallTable table = CallTable::Of<UIManager>({
        {"SetTurnType", &UIManager::SetTurnType},
        {"OnClickFreeSpin", &UIManager::OnClickFreeSpin},
        {"OnClickPaidSpin", &UIManager::OnClickPaidSpin},
        {"ActivateFreeSpin", &UIManager::ActivateFreeSpin},
        {"SpinCompleted", &UIManager::SpinCompleted},
    }, Behaviour::Calls());
    return &table;
}

UIManager* UIManager::Find(Engine& engine) { return engine.FindObjectOfType<UIManager>(); }

SpinWheel* UIManager::Wheel() {
    if (!wheel_) wheel_ = SpinWheel::Find(engine());
    return wheel_.Get();
}

const SpinWheelSetup& UIManager::Setup() { return SpinWheelSetup::Instance(engine()); }

void UIManager::SetCoins(int value) {
    _coins = value;
    if (coinsText) coinsText->text = std::to_string(value);
}

void UIManager::Awake() {
    wheelScore = std::make_unique<WheelScore>(engine().runState);
    // 1. The wheel balance.
    Prefs& prefs = *engine().services.prefs;
    SetCoins(prefs.HasKey(COINS_COUNT) ? prefs.GetInt(COINS_COUNT) : kStartCoins);
    // 2. The skin lists, in file-name order.
    Resources& res = engine().Module<Resources>();
    chunkSp = LoadSkins(res, kChunkSkins, kChunkPivot);
    dotSp = LoadSkins(res, kDotSkins);
    circleBorderSp = LoadSkins(res, kBorderSkins);
    arrowSp = LoadSkins(res, kArrowSkins);
    // 3. The turn type, 4. the controls for it.
    SetTurnType();
    const int cost = Setup().spinTurnCost;
    switch (spinTurnType) {
        case TurnType::PaidOnly:
            ShowButton(spinBtnPaid.Get(), true);
            if (paidTurnCostText) paidTurnCostText->text = std::to_string(-cost);
            if (spinTimer) spinTimer->gameObject().SetActive(false);
            ShowButton(spinBtnFree.Get(), false);
            break;
        case TurnType::FreeOnly:
            ShowButton(spinBtnPaid.Get(), false);
            if (spinTimer) spinTimer->gameObject().SetActive(false);
            ShowButton(spinBtnFree.Get(), true);
            break;
        case TurnType::Both:
            ShowButton(spinBtnPaid.Get(), true);
            if (paidTurnCostText) paidTurnCostText->text = std::to_string(-cost);
            if (spinTimer) spinTimer->gameObject().SetActive(true);
            ShowButton(spinBtnFree.Get(), false);
            break;
    }
    // A paid-only wheel with too few coins for a turn would leave the player no way back (the
    // collect button shows only after a turn): it is offered at once, carrying nothing.
    if (spinTurnType == TurnType::PaidOnly && !IsPaidTurnPossible())
        if (SpinWheel* wheel = Wheel(); wheel && wheel->buttoncollect) wheel->buttoncollect->gameObject().SetActive(true);
    // 5. The two bindings.
    auto call = [self = Ref<UIManager>(this)](void (UIManager::*op)()) {
        return [self, op] {
            if (UIManager* m = self.Get()) (m->*op)();
        };
    };
    if (spinBtnFree) spinBtnFree->onClick.AddListener(call(&UIManager::OnClickFreeSpin));
    if (spinBtnPaid) spinBtnPaid->onClick.AddListener(call(&UIManager::OnClickPaidSpin));
}

void UIManager::SetTurnType() {
    const SpinWheelSetup& setup = Setup();
    if (setup.freeTurn && setup.paidTurn)
        spinTurnType = TurnType::Both;
    else if (setup.paidTurn)
        spinTurnType = TurnType::PaidOnly;
    else
        spinTurnType = TurnType::FreeOnly;
}

void UIManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    Prefs& prefs = *engine().services.prefs;
    prefs.SetInt(COINS_COUNT, Coins());
    prefs.Save();
}

void UIManager::OnClickFreeSpin() {
    SpinWheel* wheel = Wheel();
    // A press while a paid turn still turns would hide the offer and be ignored by the wheel,
    // losing the free turn: the offer stays until the wheel is at rest.
    if (wheel && wheel->spinning) return;
    if (spinBtnFree) {
        spinBtnFree->interactable = false;
        ShowButton(spinBtnFree.Get(), false);
    }
    if (wheel) wheel->StartSpin();
}

void UIManager::OnClickPaidSpin() {
    const int cost = Setup().spinTurnCost;
    if (Coins() < cost) return;
    ManipulateCoins(-cost);
    if (spinBtnPaid) spinBtnPaid->interactable = false;
    if (SpinWheel* wheel = Wheel()) wheel->StartSpin();
}

bool UIManager::IsPaidTurnPossible() const { return _coins >= SpinWheelSetup::Instance(engine()).spinTurnCost; }

void UIManager::ActivateFreeSpin() {
    if (spinBtnFree) {
        spinBtnFree->interactable = true;
        ShowButton(spinBtnFree.Get(), true);
    }
    ShowButton(spinBtnPaid.Get(), false);
}

void UIManager::SpinCompleted() {
    switch (spinTurnType) {
        case TurnType::PaidOnly:
            if (spinBtnPaid) spinBtnPaid->interactable = IsPaidTurnPossible();
            break;
        case TurnType::FreeOnly:
            // interactable again but still hidden: one free turn per visit
            if (spinBtnFree) spinBtnFree->interactable = true;
            break;
        case TurnType::Both:
            if (spinBtnPaid) {
                ShowButton(spinBtnPaid.Get(), true);
                spinBtnPaid->interactable = IsPaidTurnPossible();
            }
            if (spinTimer) spinTimer->gameObject().SetActive(true);
            break;
    }
}

void UIManager::ManipulateCoins(int val) {
    if (animTextCost) animTextCost->text = fmt::format("{0} {1}", val > 0 ? "+" : "", val);
    if (collectText) collectText->text = fmt::format("{0} {1}", "", val) + " COINS";
    if (_animCost) {
        // shown again from its start, so a second change replays the clip
        _animCost->SetActive(false);
        _animCost->SetActive(true);
    }
    if (wheelScore) wheelScore->setCoins(float(val));
    SetCoins(SaturatingAdd(Coins(), val));
}

}  // namespace sundral
