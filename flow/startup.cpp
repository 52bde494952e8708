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
    const int answered = engine().services.prefs->GetInt(prefkeys::kResultGdpr);
    engine().LoadScene(StartUpDestination(answered));
}

void BuildStartup(Scene& scene) {
    AddPortraitCamera(scene);
    scene.CreateObject("Loading").AddComponent<loading>();
}

}  // namespace sundral
