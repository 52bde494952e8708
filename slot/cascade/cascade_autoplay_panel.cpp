// Autoplay from the UI on "Gemfall" (see cascade_autoplay_panel.h): when the machine takes a
// spin, the run's spins followed, and the button and panel built into the scene.
#include "slot/cascade/cascade_autoplay_panel.h"


#include "core/camera.h"
#include "core/engine.h"
#include "core/resources.h"
#include "core/ui_kit.h"
#include "profile/user_data.h"
#include "slot/cascade/drop_slots.h"
#include "slot/shared/controls.h"

namespace sundral {

using machine::Shown;

namespace {


// A panel over the machine: any press goes to it (the pay table closes on one).
bool PanelShown(const DropSlots& m) { return Shown(m.Paytable) || m.FeaturePanelShown(); }

// Mirrors MAX BET left of Spin: 86 × 43 reference pixels, its status line under it where MAX
// BET has its caption.
const AutoSpinPanelLayout kLayout{
    .autoButton = {333, 726, 86, 43},
    .status = {291, 768, 170, 30},
    .featureCaption = "STOP WHEN\nFREE SPINS START",
    .note = "Free spins play out by themselves. A spin's win counts its whole cascade and the free spins it won.",
};

}  // namespace

bool CascadeAutoplayPanel::TakesSpin(const DropSlots& m) {
    return m.HasStarted() && m.userData && !m.dropping && !m.spinning && !m.generatingSymbols &&
           m.FreeSpinsLeft() == 0 && m.tempScatter == 0 && !PanelShown(m);
}

bool CascadeAutoplayPanel::MachineReady() {
    const DropSlots* m = machine.Get();
    return m && m->userData && m->HasStarted();
}

bool CascadeAutoplayPanel::MachineTakesSpin() { return TakesSpin(*machine); }

double CascadeAutoplayPanel::Balance() { return double(machine->userData->coins); }

double CascadeAutoplayPanel::SpinCost() { return double(float(machine->lineCount) * machine->BetPerLine()); }

std::optional<Vec2> CascadeAutoplayPanel::SpinPoint() {
    Camera* camera = machine->gameObject().GetComponent<Camera>();
    if (!camera) return std::nullopt;
    return machine::UncoveredButtonPoint(engine(), *camera, machine->buttonInfo, ButtonFunction::Spin);
}

bool CascadeAutoplayPanel::PlayerPressedSpin() {
    const DropSlots& m = *machine;
    // with a panel shown the press goes to the panel, and Space does nothing
    if (PanelShown(m)) return false;
    Camera* camera = m.gameObject().GetComponent<Camera>();
    return camera && machine::SpinPressedThisFrame(engine(), *camera, m.buttonInfo);
}

void CascadeAutoplayPanel::TrackSpins() {
    DropSlots& m = *machine;
    if (m.dropping && !wasDropping_) {
        if (awaitingPress_) {
            // the run's press started this spin
            OwnSpinStarted();
            seriesStarted_ = false;
            wonAtStart_ = m.coinsWon;
        } else if (const auto& spin = m.userData->SpinInFlight(); !(spin && spin->inSeries)) {
            // not a free spin (its record says so from its acceptance on): the player's own
            PlayerSpinStarted();
        }
    }
    if (spinOpen_) {
        spinWin_ = m.coinsWon - wonAtStart_;
        if (!seriesStarted_ && m.FreeSpinsLeft() > 0) {
            seriesStarted_ = true;
            OpenSpinStartedFeature("FREE SPINS");
        }
    }
    wasDropping_ = m.dropping;
}

void BuildCascadeAutoplay(Scene& scene, const UiLook& look, CascadeAutoplayPanel& control, DropSlots& machine,
                          int hudOrder, int panelOrder) {
    UiKit kit(scene, scene.engine().Module<Resources>(), look);
    GameObject& hud = kit.Canvas("AutoplayHud", hudOrder);
    ModalPanel panel = kit.Panel("AutoplayPanel", {30, 130, 420, 540}, "AUTOPLAY", panelOrder);
    BuildAutoSpinPanel(kit, control, hud, *panel.back, kLayout);
    control.machine = machine;
    control.hud = hud;
    control.panel = *panel.root;
    machine.featurePanels.push_back(*panel.root);
    machine.featureTookBackKey = [autoplay = Ref<CascadeAutoplayPanel>(control)] {
        const CascadeAutoplayPanel* c = autoplay.Get();
        return c && c->TookBackKeyThisFrame();
    };
}

}  // namespace sundral
