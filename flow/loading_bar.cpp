// The loading bar's fill and the load of the main slot machine when it is full.
#include "flow/loading_bar.h"

#include <algorithm>

#include "core/engine.h"
#include "core/ui.h"
#include "flow/scene_names.h"
#include "services/ads/consent_state.h"

namespace sundral {

void LobbyX::Awake() { currentAmount = 0; }

void LobbyX::Start() {
    if (speed < kMinimumSpeed) speed = kMinimumSpeed;
}

void LobbyX::Update(float deltaTime) {
    // the bar starts once the consent step of the run is over, so a shown terms panel is never
    // torn away by the load of the machine
    if (!ConsentState::Of(engine().runState).windowClosed) return;
    if (currentAmount < kFull)
        currentAmount += speed * deltaTime;
    else
        LodingScreen();
    if (UIImage* bar = LoadingBar.Get()) bar->fillAmount = std::clamp(currentAmount / kFull, 0.0f, 1.0f);
}

void LobbyX::LodingScreen() { engine().LoadScene(DefData::mainScene); }

const CallTable* LobbyX::Calls() const {
    static const CallTable table = CallTable::Of<LobbyX>({{"LodingScreen", &LobbyX::LodingScreen}}, Behaviour::Calls());
    return &table;
}

}  // namespace sundral
