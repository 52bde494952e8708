// The features of our own on "Plumtide" (see plumtide_extras.h): their behaviours, the AUTO
// button's canvas and their panels, built with the UI kit in the scene's look.
#include "slot/main/plumtide_extras.h"

#include <functional>
#include <string>

#include "core/engine.h"
#include "core/resources.h"
#include "core/ui_kit.h"
#include "slot/main/autoplay_panel.h"
#include "slot/main/olvar_slots.h"
#include "slot/main/plumtide_art.h"
#include "slot/main/plumtide_draw_order.h"
#include "slot/main/motion_setting.h"
#include "slot/main/plumtide_panels.h"
#include "slot/main/reel_turbo.h"
#include "slot/main/statistics_panel.h"

namespace sundral {

namespace {

// A row of the settings panel's area of ours: a caption and a switch whose label shows its state.
UIText& SwitchRow(UiKit& kit, GameObject& area, float y, std::string name, std::string caption,
                  std::function<void()> onClick) {
    // The caption spans x 36 to 236 and the button 244 to 392, so both fit the 420-wide area with
    // a gap of 8 between them.
    kit.Text(area, name + " Caption", {36, y, 200, 52}, std::move(caption), {.size = 18, .alignment = TextAnchor::MiddleLeft});
    UIButton& button = kit.Button(area, name, {244, y, 148, 52}, "", std::move(onClick), 18);
    // The button starts with an empty label, and the caller gets that label's text to write the
    // state into. The lookup relies on the kit naming the child "Label"; the result is used
    // without a null check.
    return *button.gameObject().transform.Find("Label")->gameObject().GetComponent<UIText>();
}

// Wraps a method as a button action. It holds a Ref, not a bare pointer, so a press that comes
// when the target is gone does nothing.
template <class T>
std::function<void()> Call(T& target, void (T::*operation)()) {
    return [ref = Ref<T>(target), operation] {
        if (T* t = ref.Get()) (t->*operation)();
    };
}

}  // namespace

// Only attaches the behaviours; their machine, panels and labels stay unset until
// BuildPlumtideExtras, which must get this same object because it finds them on it by type,
// unchecked.
GameObject& BeginPlumtideExtras(Scene& scene) {
    GameObject& extras = scene.CreateObject("PlayerExtras");
    extras.AddComponent<ReelTurbo>();
    extras.AddComponent<AutoplayPanel>();
    extras.AddComponent<StatisticsPanel>();
    return extras;
}

void BuildPlumtideExtras(Scene& scene, GameObject& extras, OlvarSlots& slots) {
    UiKit kit(scene, scene.engine().Module<Resources>(), plumtide_art::PanelLook());
    auto* autoplay = extras.GetComponent<AutoplayPanel>();
    GameObject& hud = kit.Canvas("AutoplayHud", plumtide::kAutoButtonCanvas);
    ModalPanel panel = kit.Panel("AutoplayPanel", {30, 140, 420, 540}, "AUTOPLAY", plumtide::kFeaturePanelCanvas);
    BuildAutoSpinPanel(kit, *autoplay, hud, *panel.back, PlumtideAutoplayLayout());
    autoplay->machine = slots;
    autoplay->hud = hud;
    autoplay->panel = *panel.root;

    auto* statistics = extras.GetComponent<StatisticsPanel>();
    ModalPanel table = kit.Panel("StatisticsPanel", {20, 50, 440, 700}, "STATISTICS", plumtide::kFeaturePanelCanvas);
    // One order above the table (14 over 13), so the question takes presses first while both are
    // open.
    ModalPanel question = kit.Panel("StatisticsResetPanel", {40, 250, 400, 300}, "RESET LIFETIME?", plumtide::kFeaturePanelCanvas + 1);
    BuildStatisticsPanel(kit, *statistics, *table.back, *question.back);
    statistics->panel = *table.root;
    statistics->resetQuestion = *question.root;
    // the back key closes the question before the table
    slots.featurePanels.push_back(*question.root);
    slots.featurePanels.push_back(*table.root);
    slots.featurePanels.push_back(*panel.root);

    auto* turbo = extras.GetComponent<ReelTurbo>();
    turbo->machine = slots;
    // BuildSettings makes this area under the panel's back, so the settings panel must already be
    // built. Without the panel or the area, no rows are added.
    if (Transform* area = slots.settingsPanel ? slots.settingsPanel->transform.Find(std::string("Back/") + std::string(kFeatureSettingsArea))
                                              : nullptr) {
        GameObject& rows = area->gameObject();
        // Rows are 52 high and start 60 apart (0, 60, 120), leaving gaps of 8; the statistics
        // button at 184 ends at 236, inside the area's 248.
        turbo->turboState = SwitchRow(kit, rows, 0, "SettingsTurbo", "TURBO", Call(*turbo, &ReelTurbo::ToggleTurbo));
        turbo->quickStopState = SwitchRow(kit, rows, 60, "SettingsQuickStop", "QUICK STOP", Call(*turbo, &ReelTurbo::ToggleQuickStop));
        Engine& engine = scene.engine();
        ApplyMotionSetting(engine);
        // Made without an action because the listener below needs the label this call returns.
        UIText& motion = SwitchRow(kit, rows, 120, "SettingsReducedMotion", "REDUCED MOTION", {});
        motion.text = StoredReducedMotion(engine) ? "ON" : "OFF";
        // The label is a child of its button, so the parent is where the UIButton sits.
        if (auto* button = motion.gameObject().parent()->GetComponent<UIButton>())
            button->onClick.AddListener([&engine, label = Ref<UIText>(motion)] {
                // Toggle first, then read the stored value back, so the label shows the new state.
                ToggleReducedMotion(engine);
                if (label) label->text = StoredReducedMotion(engine) ? "ON" : "OFF";
            });
        // The method is found by its name as text, so renaming StatisticsPanel's Open means
        // changing this string too.
        kit.Button(rows, "OpenStatistics", {110, 184, 200, 52}, "STATISTICS", CallByNameOn(*statistics, "Open"), 18);
    }
}

}  // namespace sundral
