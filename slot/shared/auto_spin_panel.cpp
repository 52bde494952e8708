// Autoplay from the UI, the part both machines share (see auto_spin_panel.h): the run's frame,
// the player's operations, the texts, and the button and panel as the UI kit makes them.
#include "slot/shared/auto_spin_panel.h"

#include <algorithm>
#include <string>

#include "core/engine.h"
#include "core/prefs.h"
#include "core/ui.h"
#include "core/ui_kit.h"

namespace sundral {

namespace {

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
// The frame
// ---------------------------------------------------------------------------------------------

void AutoSpinPanel::Start() {
    choices_ = LoadAutoSpinSettings(*engine().services.prefs);
    RefreshPanel();
}

void AutoSpinPanel::Update(float) {
    if (!MachineReady()) return;
    const uint64_t frame = time().frameCount;
    // the press queued last frame went down this frame: it goes up on the next
    press_.Release(engine());
    if (run_.IsRunning()) {
        // the player's own Spin, AUTO or back key ends the run; the spin in flight plays out
        if (input().GetKeyDown(Key::Escape)) {
            Stop(AutoSpinStop::PlayerStopped, "STOPPED");
            backKeyFrame_ = frame;
        } else if (frame != ownPressFrame_ && PlayerPressedSpin()) {
            Stop(AutoSpinStop::PlayerStopped, "STOPPED");
        }
    }
    TrackSpins();
    if (run_.IsRunning())
        PlayOn();
    else if (awaitingPress_ && frame > ownPressFrame_)
        // the press in flight when the run stopped started nothing
        awaitingPress_ = false;
    RefreshHud();
}

void AutoSpinPanel::PlayOn() {
    if (auto question = MachineQuestion()) {
        Stop(AutoSpinStop::PlayerAsked, *question);
        return;
    }
    const uint64_t frame = time().frameCount;
    if (awaitingPress_) {
        // the press reaches the machine in its frame, and its spin shows by the next
        if (frame > ownPressFrame_) {
            awaitingPress_ = false;
            Stop(AutoSpinStop::PressNotTaken, "SPIN NOT TAKEN");
        }
        return;
    }
    const double now = time().time;
    if (!MachineTakesSpin()) {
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
    if (!run_.MayPress(Balance(), SpinCost())) return;
    // a panel of the player's over the button holds the run
    const std::optional<Vec2> point = SpinPoint();
    if (!point) return;
    press_.Press(engine(), *point);
    ownPressFrame_ = frame + 1;
    awaitingPress_ = true;
}

void AutoSpinPanel::OwnSpinStarted() {
    awaitingPress_ = false;
    // a stopped run's press in flight plays out uncounted
    if (!run_.IsRunning()) return;
    run_.SpinTaken();
    spinOpen_ = true;
    spinWin_ = 0;
}

bool AutoSpinPanel::OpenSpinStartedFeature(std::string what) {
    if (!run_.FeatureStarted(std::move(what))) return false;
    Stopped();
    return true;
}

void AutoSpinPanel::PlayerSpinStarted() {
    if (run_.IsRunning()) {
        // a spin the run did not press (the player's own bet button that spins)
        Stop(AutoSpinStop::PlayerStopped, "STOPPED");
        return;
    }
    // the press that stopped the run may start its spin in that frame, seen here a frame later:
    // that is not the player's next spin
    if (time().frameCount > stopFrame_ + 1 && status) status->text.clear();
}

void AutoSpinPanel::Stop(AutoSpinStop why, std::string what) {
    run_.Stop(why, std::move(what));
    Stopped();
}

void AutoSpinPanel::Stopped() {
    spinOpen_ = false;
    stopFrame_ = time().frameCount;
    RefreshHud();
}

bool AutoSpinPanel::TookBackKeyThisFrame() const { return backKeyFrame_ == time().frameCount; }

// ---------------------------------------------------------------------------------------------
// The player's operations
// ---------------------------------------------------------------------------------------------

void AutoSpinPanel::Auto() {
    if (run_.IsRunning()) {
        Stop(AutoSpinStop::PlayerStopped, "STOPPED");
        return;
    }
    RefreshPanel();
    if (panel) panel->SetActive(true);
}

void AutoSpinPanel::ChooseSpins(int index) {
    if (index < 0 || index >= int(kAutoSpinCounts.size())) return;
    choices_.spins = kAutoSpinCounts[size_t(index)];
    RefreshPanel();
}

void AutoSpinPanel::Choose(const AutoSpinSettings& settings) {
    choices_ = settings;
    RefreshPanel();
}

void AutoSpinPanel::WinLimitUp() {
    choices_.winLimit = Step(kAutoWinLimits, choices_.winLimit, 1);
    RefreshPanel();
}

void AutoSpinPanel::WinLimitDown() {
    choices_.winLimit = Step(kAutoWinLimits, choices_.winLimit, -1);
    RefreshPanel();
}

void AutoSpinPanel::BalanceLimitUp() {
    choices_.balanceLimit = Step(kAutoBalanceLimits, choices_.balanceLimit, 1);
    RefreshPanel();
}

void AutoSpinPanel::BalanceLimitDown() {
    choices_.balanceLimit = Step(kAutoBalanceLimits, choices_.balanceLimit, -1);
    RefreshPanel();
}

void AutoSpinPanel::ToggleStopOnFeature() {
    choices_.stopOnFeature = !choices_.stopOnFeature;
    RefreshPanel();
}

void AutoSpinPanel::StartRun() {
    StoreAutoSpinSettings(*engine().services.prefs, choices_);
    if (panel) panel->SetActive(false);
    run_.Begin(choices_);
    spinOpen_ = false;
    awaitingPress_ = false;
    stopShown_ = false;
    // the first press waits the usual pause, so the panel's closing is seen
    idleSince_ = time().time;
    RefreshHud();
}

void AutoSpinPanel::ClosePanel() {
    if (panel) panel->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------------------------

void AutoSpinPanel::RefreshPanel() {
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

void AutoSpinPanel::RefreshHud() {
    if (hud) {
        const bool shown = HudShown();
        if (hud->IsActiveSelf() != shown) hud->SetActive(shown);
    }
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

const CallTable* AutoSpinPanel::Calls() const {
    using M = AutoSpinPanel;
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
// The button and the panel's contents
// ---------------------------------------------------------------------------------------------

void BuildAutoSpinPanel(UiKit& kit, AutoSpinPanel& control, GameObject& hud, GameObject& back,
                        const AutoSpinPanelLayout& layout) {
    Ref<AutoSpinPanel> target(control);
    auto call = [target](void (AutoSpinPanel::*op)()) {
        return [target, op] {
            if (AutoSpinPanel* c = target.Get()) (c->*op)();
        };
    };
    const Color gold = kit.look().titleColor;

    // The AUTO button beside Spin, and the line under it.
    UIButton& autoButton = kit.Button(hud, "AutoButton", layout.autoButton, "AUTO", call(&AutoSpinPanel::Auto), 18);
    control.buttonLabel = autoButton.gameObject().transform.Find("Label")->gameObject().GetComponent<UIText>();
    control.status = kit.Text(hud, "AutoStatus", layout.status, "", {.size = 11, .color = gold});

    // Spins.
    kit.Text(back, "SpinsCaption", {36, 74, 348, 24}, "SPINS", {.size = 16, .alignment = TextAnchor::MiddleLeft});
    control.spinChoices.clear();
    for (size_t i = 0; i < kAutoSpinCounts.size(); ++i) {
        const int count = kAutoSpinCounts[i];
        const std::string label = count > 0 ? std::to_string(count) : "\u221e";
        UIButton& choice = kit.Button(back, "Spins " + (count > 0 ? label : std::string("Unlimited")),
                                      {36 + float(i) * 59, 100, 52, 44}, label,
                                      [target, i] {
                                          if (AutoSpinPanel* c = target.Get()) c->ChooseSpins(int(i));
                                      },
                                      count > 0 ? 18 : 26);
        control.spinChoices.emplace_back(choice);
    }

    // The two limits: − value +.
    auto limitRow = [&](float y, std::string name, std::string caption, void (AutoSpinPanel::*down)(),
                        void (AutoSpinPanel::*up)()) -> UIText& {
        kit.Text(back, name + "Caption", {36, y, 348, 24}, std::move(caption), {.size = 16, .alignment = TextAnchor::MiddleLeft});
        kit.Button(back, name + "Down", {36, y + 26, 56, 44}, "\u2212", call(down), 26);
        UIText& value = kit.Text(back, name + "Value", {98, y + 26, 224, 44}, "", {.size = 24, .color = gold});
        kit.Button(back, name + "Up", {328, y + 26, 56, 44}, "+", call(up), 26);
        return value;
    };
    control.winLimitText = limitRow(162, "WinLimit", "STOP IF ONE WIN REACHES", &AutoSpinPanel::WinLimitDown,
                                    &AutoSpinPanel::WinLimitUp);
    control.balanceLimitText = limitRow(250, "BalanceLimit", "KEEP A BALANCE OF AT LEAST",
                                        &AutoSpinPanel::BalanceLimitDown, &AutoSpinPanel::BalanceLimitUp);

    // Features.
    kit.Text(back, "FeatureCaption", {36, 338, 240, 44}, layout.featureCaption,
             {.size = 14, .alignment = TextAnchor::MiddleLeft});
    UIButton& feature = kit.Button(back, "StopOnFeature", {284, 338, 100, 44}, "", call(&AutoSpinPanel::ToggleStopOnFeature), 18);
    control.featureText = feature.gameObject().transform.Find("Label")->gameObject().GetComponent<UIText>();
    kit.Text(back, "Note", {36, 392, 348, 56}, layout.note, {.size = 13, .fontStyle = FontStyle::Normal});

    kit.Button(back, "StartRun", {40, 462, 160, 52}, "START", call(&AutoSpinPanel::StartRun));
    kit.Button(back, "ClosePanel", {220, 462, 160, 52}, "CLOSE", call(&AutoSpinPanel::ClosePanel));
}

}  // namespace sundral
