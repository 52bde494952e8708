// The wheel scene's interface: the wheel's private balance ("COINS_COUNT"), the free and paid
// turn buttons of the turn economy, the prize texts, the skin lists and the carrier write that
// takes the result back to the slot machine. One per scene, found on first use.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "bonus/wheel/wheel_setup.h"
#include "core/behaviour.h"
#include "profile/carriers.h"
#include "profile/pref_keys.h"

namespace sundral {

class SpinTurnTimer;
class SpinWheel;
class UIButton;
class UIText;
struct Sprite;

class UIManager : public Behaviour {
public:
    // ---- Scene references ---------------------------------------------------------------------
    Ref<SpinTurnTimer> spinTimer;
    // prize text on the collect panel
    Ref<UIText> collectText;
    // the wheel balance
    Ref<UIText> coinsText;
    // price label of the paid button
    Ref<UIText> paidTurnCostText;
    // text of the animated change label, and the label's object (its own clip hides it)
    Ref<UIText> animTextCost;
    Ref<GameObject> _animCost;
    Ref<UIButton> spinBtnFree;
    Ref<UIButton> spinBtnPaid;

    // made with the manager; shares the run's class-wide amount
    std::unique_ptr<WheelScore> wheelScore;
    TurnType spinTurnType = TurnType::FreeOnly;

    // skin lists, entry n the skin of theme n (by file name)
    std::vector<std::shared_ptr<Sprite>> chunkSp;
    std::vector<std::shared_ptr<Sprite>> dotSp;
    std::vector<std::shared_ptr<Sprite>> circleBorderSp;
    std::vector<std::shared_ptr<Sprite>> arrowSp;

    // the wheel balance's preference key (profile/pref_keys.h)
    static constexpr std::string_view COINS_COUNT = prefkeys::kWheelCoinsCount;
    // the wheel balance when the store has none
    static constexpr int kStartCoins = 3000;
    // resource folders of the skin lists, below the asset roots
    static constexpr std::string_view kChunkSkins = "sprites/wheel/Skins/Chunk";
    static constexpr std::string_view kDotSkins = "sprites/wheel/Skins/Dot";
    static constexpr std::string_view kBorderSkins = "sprites/wheel/Skins/Border";
    static constexpr std::string_view kArrowSkins = "sprites/wheel/Skins/BgArrow";

    UIManager();
    ~UIManager() override;

    int Coins() const { return _coins; }
    void SetCoins(int value);

    static UIManager* Find(Engine& engine);

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    void SetTurnType();
    void OnClickFreeSpin();
    void OnClickPaidSpin();
    bool IsPaidTurnPossible() const;
    void ActivateFreeSpin();
    void SpinCompleted();
    void ManipulateCoins(int val);

    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "UIManager"; }

private:
    SpinWheel* Wheel();
    const SpinWheelSetup& Setup();
    int _coins = 0;
    Ref<SpinWheel> wheel_;
};

// Shows or hides a button's object and sets whether it takes presses.
void ShowButton(UIButton* button, bool shown);

}  // namespace sundral
