// Autoplay from the UI on "Plumtide" (see autoplay_panel.h): the controller's frame, what asks
// the player, when the machine takes a spin, and the panel's contents.
#include "slot/main/autoplay_panel.h"

#include <algorithm>
#include <string>

#include "core/engine.h"
#include "core/prefs.h"
#include "core/ui.h"
#include "core/ui_kit.h"
#include "profile/user_data.h"
#include "slot/main/olvar_slots.h"
#include "slot/main/spin_press.h"

namespace sundral {

namespace {

bool Shown(const Ref<GameObject>& panel) { return panel && panel->IsActiveSelf(); }

constexpr Color kUnchosen{0.5f, 0.5f, 0.58f, 1};
constexpr Color kChosenLabel{1.0f, 0.886f, 0.478f, 1};

std::string LimitText(int64_t value) { return value > 0 ? std::to_string(value) : "OFF"; }

// The next (or previous) choice of a table after `value`, staying at the ends.
template <class T, size_t N>
T Step(const std::array<T, N>& choices, T value, int by) {
    auto at = std::find(choices.begin(), choices.end(), value);
    const long index = at == choices.end() ? 0 : long(at - choices.begin());
    return choices[size_t(std::clamp(index + by, 0L, long(N) - 1))];
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// What the machine is doing
// ---------------------------------------------------------------------------------------------

std::optional<std::string> AutoplayPanel::Question(const OlvarSlots& m, const UserData& p) {
    if (Shown(m.BonusSpinPanel)) return "BONUS-SPIN OFFER";
    if (Shown(m.DoubleWinPanel)) return "DOUBLE-PAYOUT OFFER";
    if (Shown(m.isOutofMoney)) return "OUT OF COINS";
    if (Shown(m.RateUs)) return "RATE-US QUESTION";
    if (Shown(m.QuitPanel)) return "QUIT QUESTION";
    if (Shown(m.NoInternetPanel)) return "NO CONNECTION";
    if (p.inExternalBonusGame) return "BONUS GAME";
    if (p.inBonusGame || m.picks > 0) return "PICK BONUS";
    return std::nullopt;
}

bool AutoplayPanel::TakesSpin(const OlvarSlots& m, const UserData& p) {
    // a level-up banner holds spins through `spinning`; a bonus announced by the last spin
    // (tempBonusState) or running holds them, and so does a free-spin series
    return m.HasStarted() && !m.spinning && !ReelsMoving(m) && !m.PressesBlocked() && p.scattersLeft == 0 &&
           !p.scatterSpinning && !p.inBonusGame && !p.inExternalBonusGame && m.tempBonusState == 0 && m.picks == 0;
}

// ---------------------------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------------------------

void AutoplayPanel::Start() {
    choices_ = LoadAutoSpinSettings(*engine().services.prefs);
    RefreshPanel();
    if (OlvarSlots* m = machine.Get(); m && panel) m->featurePanels.push_back(panel);
}

void AutoplayPanel::Update(float) {
    OlvarSlots* m = machine.Get();
    UserData* p = m ? m->userData.Get() : nullptr;
    if (!m || !p || !m->HasStarted()) return;
    // the press queued last frame went down this frame: it goes up on the next
    press_.Release(engine());
    if (run_.IsRunning()) {
        // the player's own Spin, AUTO or back key ends the run; the spin in flight plays out
        const bool ownPress = time().frameCount == ownPressFrame_;
        if (input().GetKeyDown(Key::Escape) || (!ownPress && SpinPressedThisFrame(engine(), *m)))
            Stop(AutoSpinStop::PlayerStopped, "STOPPED");
    }
    TrackSpins(*m, *p);
    if (run_.IsRunning()) PlayOn(*m, *p);
    RefreshHud(*p);
}

void AutoplayPanel::PlayOn(OlvarSlots& m, UserData& p) {
    if (auto question = Question(m, p)) {
        Stop(AutoSpinStop::PlayerAsked, *question);
        return;
    }
    const uint64_t frame = time().frameCount;
    if (awaitingPress_) {
        // the press reaches the machine in its frame, and its spin shows as moving reels there
        if (frame > ownPressFrame_) Stop(AutoSpinStop::PressNotTaken, "SPIN NOT TAKEN");
        return;
    }
    const double now = time().time;
    if (!TakesSpin(m, p)) {
        idleSince_ = now;
        return;
    }
    if (now - idleSince_ < pauseBetweenSpins) return;
    if (spinOpen_) {
        // the spin and everything it set off are over: its win is final
        spinOpen_ = false;
        run_.SpinSettled(spinWin_);
        if (!run_.IsRunning()) return;
    }
    const double cost = double(m.lineCount) * double(m.BetPerLine());
    if (!run_.MayPress(double(p.coins), cost)) return;
    // a panel of the player's over the button (pay table, settings) holds the run
    const std::optional<Vec2> point = SpinButtonPoint(engine(), m);
    if (!point) return;
    press_.Press(engine(), *point);
    ownPressFrame_ = frame + 1;
    awaitingPress_ = true;
}

void AutoplayPanel::TrackSpins(OlvarSlots& m, UserData& p) {
    const bool moving = ReelsMoving(m);
    if (moving && !reelsWereMoving_) {
        if (awaitingPress_) {
            // the run's press started this spin
            awaitingPress_ = false;
            run_.SpinTaken();
            spinOpen_ = true;
            seriesStarted_ = false;
            spinWin_ = 0;
            bonusGameAtStart_ = p.bonusGame;
        } else if (!spinOpen_ && !run_.IsRunning() && !p.scatterSpinning && status) {
            // a spin of the player's own (not a free spin): the last run's reason has been read
            status->text.clear();
        }
    }
    if (!moving && reelsWereMoving_ && spinOpen_) {
        // a spin of the run stopped (the paid one or a free spin of its series): its line wins count
        spinWin_ += double(m.SpinTotal());
        const bool bonus = p.bonusGame != bonusGameAtStart_ || p.inBonusGame || m.picks > 0 || m.tempBonusState > 0;
        bonusGameAtStart_ = p.bonusGame;
        const bool series = !seriesStarted_ && p.scattersLeft > 0;
        seriesStarted_ = seriesStarted_ || series;
        if ((bonus && run_.FeatureStarted("BONUS GAME")) || (series && run_.FeatureStarted("FREE SPINS")))
            spinOpen_ = false;
    }
    reelsWereMoving_ = moving;
}

void AutoplayPanel::Stop(AutoSpinStop why, std::string what) {
    run_.Stop(why, std::move(what));
    awaitingPress_ = false;
    if (OlvarSlots* m = machine.Get(); m && m->userData) RefreshHud(*m->userData);
}

// ---------------------------------------------------------------------------------------------
// The player's operations
// ---------------------------------------------------------------------------------------------

void AutoplayPanel::Auto() {
    if (run_.IsRunning()) {
        Stop(AutoSpinStop::PlayerStopped, "STOPPED");
        return;
    }
    RefreshPanel();
    if (panel) panel->SetActive(true);
}

void AutoplayPanel::ChooseSpins(int index) {
    if (index < 0 || index >= int(kAutoSpinCounts.size())) return;
    choices_.spins = kAutoSpinCounts[size_t(index)];
    RefreshPanel();
}

void AutoplayPanel::Choose(const AutoSpinSettings& settings) {
    choices_ = settings;
    RefreshPanel();
}

void AutoplayPanel::WinLimitUp() {
    choices_.winLimit = Step(kAutoWinLimits, choices_.winLimit, 1);
    RefreshPanel();
}

void AutoplayPanel::WinLimitDown() {
    choices_.winLimit = Step(kAutoWinLimits, choices_.winLimit, -1);
    RefreshPanel();
}

void AutoplayPanel::BalanceLimitUp() {
    choices_.balanceLimit = Step(kAutoBalanceLimits, choices_.balanceLimit, 1);
    RefreshPanel();
}

void AutoplayPanel::BalanceLimitDown() {
    choices_.balanceLimit = Step(kAutoBalanceLimits, choices_.balanceLimit, -1);
    RefreshPanel();
}

void AutoplayPanel::ToggleStopOnFeature() {
    choices_.stopOnFeature = !choices_.stopOnFeature;
    RefreshPanel();
}

void AutoplayPanel::StartRun() {
    StoreAutoSpinSettings(*engine().services.prefs, choices_);
    if (panel) panel->SetActive(false);
    run_.Begin(choices_);
    spinOpen_ = false;
    awaitingPress_ = false;
    stopShown_ = false;
    // the first press waits the usual pause, so the panel's closing is seen
    idleSince_ = time().time;
    if (OlvarSlots* m = machine.Get(); m && m->userData) RefreshHud(*m->userData);
}

void AutoplayPanel::ClosePanel() {
    if (panel) panel->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------------------------

void AutoplayPanel::RefreshPanel() {
    for (size_t i = 0; i < spinChoices.size() && i < kAutoSpinCounts.size(); ++i)
        if (UIButton* choice = spinChoices[i].Get()) {
            // the chosen count lit with a gold number, the others dimmed
            const bool chosen = kAutoSpinCounts[i] == choices_.spins;
            choice->normalColor = chosen ? Color::White() : kUnchosen;
            if (Transform* label = choice->transform().Find("Label"))
                if (auto* text = label->gameObject().GetComponent<UIText>()) text->color = chosen ? kChosenLabel : Color::White();
        }
    if (winLimitText) winLimitText->text = LimitText(choices_.winLimit);
    if (balanceLimitText) balanceLimitText->text = LimitText(choices_.balanceLimit);
    if (featureText) featureText->text = choices_.stopOnFeature ? "ON" : "OFF";
}

void AutoplayPanel::RefreshHud(const UserData& p) {
    // the pick game covers the machine: the button goes with the machine's own
    if (hud && hud->IsActiveSelf() == p.inBonusGame) hud->SetActive(!p.inBonusGame);
    if (buttonLabel) {
        const char* label = run_.IsRunning() ? "STOP" : "AUTO";
        if (buttonLabel->text != label) buttonLabel->text = label;
    }
    if (!status) return;
    if (run_.IsRunning()) {
        status->text = run_.StatusText();
    } else if (!stopShown_ && run_.stopReason() != AutoSpinStop::None) {
        // the reason stays until the player's next spin
        status->text = run_.StatusText();
        stopShown_ = true;
    }
}

const CallTable* AutoplayPanel::Calls() const {
    using M = AutoplayPanel;
    static const CallTable table = CallTable::Of<M>(
        {
            {"Auto", &M::Auto},
            {"StartRun", &M::StartRun},
            {"ClosePanel", &M::ClosePanel},
        },
        Behaviour::Calls());
    return &table;
}

// ---------------------------------------------------------------------------------------------
// The panel's contents
// ---------------------------------------------------------------------------------------------

void BuildAutoplayPanel(UiKit& kit, AutoplayPanel& control, GameObject& hud, GameObject& back) {
    Ref<AutoplayPanel> target(control);
    auto call = [target](void (AutoplayPanel::*op)()) {
        return [target, op] {
            if (AutoplayPanel* c = target.Get()) (c->*op)();
        };
    };
    const Color gold = kit.look().titleColor;

    // The AUTO button beside Spin, and the line under it.
    UIButton& autoButton = kit.Button(hud, "AutoButton", {306, 655, 84, 44}, "AUTO", call(&AutoplayPanel::Auto), 18);
    control.buttonLabel = autoButton.gameObject().transform.Find("Label")->gameObject().GetComponent<UIText>();
    control.status = kit.Text(hud, "AutoStatus", {270, 701, 180, 34}, "", {.size = 11, .color = gold});

    // Spins.
    kit.Text(back, "SpinsCaption", {36, 74, 348, 24}, "SPINS", {.size = 16, .alignment = TextAnchor::MiddleLeft});
    control.spinChoices.clear();
    for (size_t i = 0; i < kAutoSpinCounts.size(); ++i) {
        const int count = kAutoSpinCounts[i];
        const std::string label = count > 0 ? std::to_string(count) : "\u221e";
        UIButton& choice = kit.Button(back, "Spins " + (count > 0 ? label : std::string("Unlimited")),
                                      {36 + float(i) * 59, 100, 52, 44}, label,
                                      [target, i] {
                                          if (AutoplayPanel* c = target.Get()) c->ChooseSpins(int(i));
                                      },
                                      count > 0 ? 18 : 26);
        control.spinChoices.emplace_back(choice);
    }

    // The two limits: − value +.
    auto limitRow = [&](float y, std::string name, std::string caption, void (AutoplayPanel::*down)(),
                        void (AutoplayPanel::*up)()) -> UIText& {
        kit.Text(back, name + "Caption", {36, y, 348, 24}, std::move(caption), {.size = 16, .alignment = TextAnchor::MiddleLeft});
        kit.Button(back, name + "Down", {36, y + 26, 56, 44}, "\u2212", call(down), 26);
        UIText& value = kit.Text(back, name + "Value", {98, y + 26, 224, 44}, "", {.size = 24, .color = gold});
        kit.Button(back, name + "Up", {328, y + 26, 56, 44}, "+", call(up), 26);
        return value;
    };
    control.winLimitText = limitRow(162, "WinLimit", "STOP IF ONE WIN REACHES", &AutoplayPanel::WinLimitDown,
                                    &AutoplayPanel::WinLimitUp);
    control.balanceLimitText = limitRow(250, "BalanceLimit", "KEEP A BALANCE OF AT LEAST",
                                        &AutoplayPanel::BalanceLimitDown, &AutoplayPanel::BalanceLimitUp);

    // Features.
    kit.Text(back, "FeatureCaption", {36, 338, 240, 44}, "STOP WHEN FREE SPINS\nOR A BONUS GAME START",
             {.size = 14, .alignment = TextAnchor::MiddleLeft});
    UIButton& feature = kit.Button(back, "StopOnFeature", {284, 338, 100, 44}, "", call(&AutoplayPanel::ToggleStopOnFeature), 18);
    control.featureText = feature.gameObject().transform.Find("Label")->gameObject().GetComponent<UIText>();
    kit.Text(back, "Note", {36, 392, 348, 56},
             "A free-spin series plays out and counts as one win. Offers, bonus games and every question stop autoplay.",
             {.size = 13, .fontStyle = FontStyle::Normal});

    kit.Button(back, "StartRun", {40, 462, 160, 52}, "START", call(&AutoplayPanel::StartRun));
    kit.Button(back, "ClosePanel", {220, 462, 160, 52}, "CLOSE", call(&AutoplayPanel::ClosePanel));
}

}  // namespace sundral
