// Autoplay from the UI, the part both machines share: the AUTO button beside Spin and the status
// line under it, the panel of choices (how many spins, when to stop; stored on START), and the
// order of a run's frame — the player's stop, the machine's spins followed, the next press. A
// machine's own controller derives from AutoSpinPanel and tells it what its machine is doing:
// whether it would take a press of Spin now, where its Spin button is, what asks the player, and
// how its spins start, win and end. Presses go through the input path (AutoplayPointer), so the
// machine does with them what it does with a player's; the run presses only when the machine
// would take the press. AUTO, Spin or the back key stop a run after the spin in flight; the run
// lives in the scene and ends with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/behaviour.h"
#include "core/math.h"
#include "slot/shared/auto_spin.h"
#include "slot/shared/autoplay_summary.h"

namespace sundral {

class UIButton;
class UIText;
class UiKit;

class AutoSpinPanel : public Behaviour {
public:
    // ---- Set by the scene's builder (BuildAutoSpinPanel) --------------------------------------
    // the AUTO button's canvas, its label and the status line under it
    Ref<GameObject> hud;
    Ref<UIText> buttonLabel;
    Ref<UIText> status;
    // the panel (its root, shown and hidden) and its value texts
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
    // The back key went down this frame and stopped the run (the machine then leaves it alone).
    bool TookBackKeyThisFrame() const;

    void Start() override;
    void Update(float deltaTime) override;
    const CallTable* Calls() const override;

protected:
    // ---- What the machine is doing (the machine's controller answers) ------------------------
    // the machine and its player exist and the machine has started
    virtual bool MachineReady() = 0;
    // what on the machine asks the player now ("BONUS-SPIN OFFER"), if anything: the run stops
    virtual std::optional<std::string> MachineQuestion() { return std::nullopt; }
    // the machine would take a press of Spin as a spin now (whatever the coins say: the run
    // itself stops when the next spin is unaffordable or below the balance limit)
    virtual bool MachineTakesSpin() = 0;
    virtual double Balance() = 0;
    // the next paid spin's bet
    virtual double SpinCost() = 0;
    // the screen point over the shown Spin button, none when the UI covers it
    virtual std::optional<Vec2> SpinPoint() = 0;
    // this frame's input holds a press of Spin by the player as the machine reads it
    virtual bool PlayerPressedSpin() = 0;
    // Follows the machine every frame, before the run's next step: the run's press starting a
    // spin (OwnSpinStarted), the open spin's win (spinWin_), a feature it starts
    // (OpenSpinStartedFeature), a spin of the player's own (PlayerSpinStarted).
    virtual void TrackSpins() = 0;
    // the AUTO button is shown (a bonus game covering the machine hides it)
    virtual bool HudShown() { return true; }

    // ---- For TrackSpins ----------------------------------------------------------------------
    // The run's press has just started a spin: it is counted and open until it has settled.
    void OwnSpinStarted();
    // The open spin started a feature (`what`, for the label): true when the run stops on it.
    bool OpenSpinStartedFeature(std::string what);
    // A spin of the player's own began: the last run's reason has been read.
    void PlayerSpinStarted();
    void Stop(AutoSpinStop why, std::string what = {});

    // the run's press is waiting for its spin to start (it may outlive a stop: the press was in flight)
    bool awaitingPress_ = false;
    // the run's spin under way: from its start until it and everything it set off have settled
    bool spinOpen_ = false;
    // the open spin's win so far, as the run compares it with the win limit
    double spinWin_ = 0;

private:
    // The next step of a running run: stop at a question, settle a spin, or press Spin.
    void PlayOn();
    // After the run has stopped: the open spin is closed and the reason shown.
    void Stopped();
    void RefreshPanel();
    void RefreshHud();

    AutoSpinSettings choices_;
    AutoSpinRun run_;
    AutoplayPointer press_;
    // the frame in which the run's press goes down
    uint64_t ownPressFrame_ = 0;
    // the frames in which the run last stopped, and in which the back key stopped it
    uint64_t stopFrame_ = 0;
    uint64_t backKeyFrame_ = UINT64_MAX;
    // the last run's reason is on the status line
    bool stopShown_ = true;
    double idleSince_ = 0;
};

// Where a machine puts its AUTO button and what its panel says about features.
struct AutoSpinPanelLayout {
    // on the HUD's canvas: the AUTO button and the status line under it
    Rect autoButton;
    Rect status;
    // the caption beside the stop-on-feature switch, and the note under it
    std::string featureCaption;
    std::string note;
};

// The AUTO button and its status line on `hud`, the panel's contents on `panelBack` (a back of
// 420 × 540), wired to `control`.
void BuildAutoSpinPanel(UiKit& kit, AutoSpinPanel& control, GameObject& hud, GameObject& panelBack,
                        const AutoSpinPanelLayout& layout);

}  // namespace sundral
