// The entry scene "TessaroDemo": the title screen with the loading bar (`LobbyX`) that leads on
// to the main slot machine. The player profile exists from its creation on, so the consent panel
// shown here finds it.
#pragma once

#include <string_view>

#include "core/behaviour.h"

namespace sundral {

class Scene;

// The title screen's own script: makes the player profile when no scene has made it yet.
class TitleScreen : public Behaviour {
public:
    void Awake() override;
    std::string_view ClassName() const override { return "TitleScreen"; }
};

void BuildTessaroDemo(Scene& scene);

}  // namespace sundral
