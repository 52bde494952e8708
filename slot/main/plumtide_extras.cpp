// The features of our own on "Plumtide" (see plumtide_extras.h): their behaviours, the AUTO
// button's canvas and their panels, built with the UI kit in the scene's look.
#include "slot/main/plumtide_extras.h"

#include "core/engine.h"
#include "core/resources.h"
#include "core/ui_kit.h"
#include "slot/main/autoplay_panel.h"
#include "slot/main/olvar_slots.h"
#include "slot/main/plumtide_art.h"
#include "slot/main/plumtide_draw_order.h"

namespace sundral {

GameObject& BeginPlumtideExtras(Scene& scene) {
    GameObject& extras = scene.CreateObject("PlayerExtras");
    extras.AddComponent<AutoplayPanel>();
    return extras;
}

void BuildPlumtideExtras(Scene& scene, GameObject& extras, OlvarSlots& slots) {
    UiKit kit(scene, scene.engine().Module<Resources>(), plumtide_art::PanelLook());
    auto* autoplay = extras.GetComponent<AutoplayPanel>();
    GameObject& hud = kit.Canvas("AutoplayHud", plumtide::kAutoButtonCanvas);
    ModalPanel panel = kit.Panel("AutoplayPanel", {30, 140, 420, 540}, "AUTOPLAY", plumtide::kFeaturePanelCanvas);
    BuildAutoplayPanel(kit, *autoplay, hud, *panel.back);
    autoplay->machine = slots;
    autoplay->hud = hud;
    autoplay->panel = *panel.root;
}

}  // namespace sundral
