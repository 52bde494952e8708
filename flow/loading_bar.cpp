// The loading bar's fill and the load of the main slot machine when it is full.
#include "flow/loading_bar.h"

#include <algorithm>

#include "core/engine.h"
#include "core/ui.h"
#include "flow/scene_names.h"

namespace sundral {

void LobbyX::Awake() { currentAmount = 0; }

void LobbyX::Start() {
    if (speed < kMinimumSpeed) speed = kMinimumSpeed;
}

void LobbyX::Update(float deltaTime) {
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
