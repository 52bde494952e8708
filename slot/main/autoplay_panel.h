// Autoplay from the UI on "Plumtide": the AUTO button beside Spin, its panel (how many spins,
// when to stop), and the controller that plays the run. The controller presses Spin through the
// input path (slot/main/spin_press.h) and only when the machine would take the press at once —
// idle, no panel, no banner holding spins, no series or bonus game — so no press is ever
// refused (a refused press would count towards the machine's offers). It never answers a
// question: whatever asks the player stops it. AUTO, Spin or the back key stop it after the spin
// in flight; leaving the scene ends it with the scene.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/behaviour.h"
#include "slot/shared/autoplay_summary.h"
#include "slot/shared/auto_spin.h"

namespace sundral {

class OlvarSlots;
class UIButton;
class UIText;
class UiKit;
class UserData;

class AutoplayPanel : public Behaviour {
public:
    // ---- Set by the scene's builder ----------------------------------------------------------
    Ref<OlvarSlots> machine;
    // the AUTO button's canvas (hidden while a bonus game covers the machine), its label and the
    // status line under it
    Ref<GameObject> hud;
    Ref<UIText> buttonLabel;
    Ref<UIText> status;
    // the panel and its value texts
    Ref<GameObject> panel;
    Ref<UIText> winLimitText;
    Ref<UIText> balanceLimitText;
    Ref<UIText> featureText;
    // the spin-count choices, in kAutoSpinCounts' order
    std::vector<Ref<UIButton>> spinChoices;
    // idle seconds between the end of one spin and the press of the next
    float pauseBetweenSpins = 0.5f;

    // ---- The player's operations (the panel's and the AUTO button's) -------------------------
    // AUTO: stops a run; otherwise opens the panel.
    void Auto();
    void ChooseSpins(int index);
    // All of the panel's choices at once, as its buttons would set them.
    void Choose(const AutoSpinSettings& settings);
    void WinLimitUp();
    void WinLimitDown();
    void BalanceLimitUp();
    void BalanceLimitDown();
    void ToggleStopOnFeature();
    // Starts the run with the panel's choices (and remembers them), closing the panel.
    void StartRun();
    void ClosePanel();

    const AutoSpinRun& run() const { return run_; }
    const AutoSpinSettings& choices() const { return choices_; }

    void Start() override;
    void Update(float deltaTime) override;
    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "AutoplayPanel"; }

    // What on the machine asks the player now ("BONUS-SPIN OFFER", "PICK BONUS", ...), if anything.
    static std::optional<std::string> Question(const OlvarSlots& machine, const UserData& profile);
    // The machine would take a press of Spin as a spin now.
    static bool TakesSpin(const OlvarSlots& machine, const UserData& profile);

private:
    void Stop(AutoSpinStop why, std::string what = {});
    // Counts the run's spins and their wins from the reels' motion.
    void TrackSpins(OlvarSlots& m, UserData& p);
    // The next step of a running run: stop at a question, settle a spin, or press Spin.
    void PlayOn(OlvarSlots& m, UserData& p);
    void RefreshPanel();
    void RefreshHud(const UserData& p);

    AutoSpinSettings choices_;
    AutoSpinRun run_;
    AutoplayPointer press_;
    // the frame in which the press queued by the run goes down, and a press is waiting to be taken
    uint64_t ownPressFrame_ = 0;
    bool awaitingPress_ = false;
    // the run's spin under way: from its start until it and its series have settled
    bool spinOpen_ = false;
    // the open spin has started its free-spin series
    bool seriesStarted_ = false;
    bool reelsWereMoving_ = false;
    // the last run's reason is on the status line
    bool stopShown_ = true;
    double spinWin_ = 0;
    int bonusGameAtStart_ = 0;
    double idleSince_ = 0;
};

// The panel's contents on `panelBack`, wired to `control`; the AUTO button on `hud`.
void BuildAutoplayPanel(UiKit& kit, AutoplayPanel& control, GameObject& hud, GameObject& panelBack);

}  // namespace sundral
