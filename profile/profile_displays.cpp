// A behaviour of the loaded scene that hides the profile's displays and shows them again when
// the scene goes.
#include "profile/profile_displays.h"

#include <vector>

#include "core/engine.h"
#include "profile/user_data.h"

namespace sundral {

namespace {

class ProfileDisplaysHider : public Behaviour {
public:
    std::vector<Ref<GameObject>> hidden;
    void OnDestroy() override {
        for (const Ref<GameObject>& group : hidden)
            if (GameObject* g = group.Get()) g->SetActive(true);
    }
    std::string_view ClassName() const override { return "ProfileDisplaysHider"; }
};

}  // namespace

void HideProfileDisplaysWhileLoaded(Scene& scene) {
    UserData* profile = scene.engine().FindObjectOfType<UserData>();
    if (!profile) return;
    auto& hider = scene.CreateObject("ProfileDisplaysHider").AddComponent<ProfileDisplaysHider>();
    for (const Ref<GameObject>& group : {profile->objCoinInfo, profile->objExpInfo, profile->objLevelInfo})
        if (GameObject* g = group.Get(); g && g->IsActiveSelf()) {
            g->SetActive(false);
            hider.hidden.push_back(group);
        }
}

}  // namespace sundral
