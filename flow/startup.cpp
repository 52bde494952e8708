// The start-up scene: one frame of the title's colours while `loading` picks the next scene.
#include "flow/startup.h"

#include "core/engine.h"
#include "core/prefs.h"
#include "flow/flow_look.h"
#include "flow/scene_names.h"
#include "profile/pref_keys.h"

namespace sundral {

std::string_view StartUpDestination(int resultGdpr) { return resultGdpr != 0 ? scenes::kEntry : scenes::kConsent; }

void loading::Start() {
    // a run without a store has never answered the consent screen
    const Prefs* prefs = engine().services.prefs.get();
    const int answered = prefs ? prefs->GetInt(prefkeys::kResultGdpr) : 0;
    engine().LoadScene(StartUpDestination(answered));
}

void BuildStartup(Scene& scene) {
    AddPortraitCamera(scene);
    scene.CreateObject("Loading").AddComponent<loading>();
}

}  // namespace sundral
