// The start-up scene "Startup", the first scene the game opens: its script `loading` sends the
// player to the consent screen on the first launch and to the entry scene on every later one.
#pragma once

#include <string_view>

#include "core/behaviour.h"

namespace sundral {

class Scene;

class loading : public Behaviour {
public:
    // On the first frame: "TessaroDemo" once the consent screen has stored "result_gdpr"
    // (non-zero), else "GDPR".
    void Start() override;
    std::string_view ClassName() const override { return "loading"; }
};

// The scene the stored consent answer leads to from the start-up scene.
std::string_view StartUpDestination(int resultGdpr);

void BuildStartup(Scene& scene);

}  // namespace sundral
