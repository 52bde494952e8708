// A run of the consent panel in a scene that makes the profile first, as the entry scene does,
// with the game's services wired to a real sundral-services on loopback.
#pragma once

#include <string>

#include "core/ui.h"
#include "flow/consent_panel.h"
#include "profile/pref_keys.h"
#include "profile/user_data.h"
#include "profile/user_data_template.h"
#include "services/ads/ads.h"
#include "services/ads/consent_state.h"
#include "fixtures/loopback_server.h"
#include "tests/support/services_fixture.h"

namespace sundral::test {

// The centre of a shown UI element, in the 480 × 800 UI space.
inline Vec2 CentreOf(SceneHarness& h, std::string_view object) {
    GameObject* o = h.Find(object);
    EXPECT_NE(o, nullptr) << object;
    if (!o) return {};
    const Rect r = o->GetComponent<UIElement>() ? o->GetComponent<UIElement>()->ReferenceRect() : Rect{};
    return {r.x + r.width / 2, r.y + r.height / 2};
}

inline void ClickElement(SceneHarness& h, std::string_view object) { h.ClickGui(CentreOf(h, object)); }

class ConsentRun {
public:
    ConsentRun(const std::filesystem::path& dataDir, const ServiceSettings& settings)
        : h({.dataDir = dataDir}), game(WireGameServices(h, settings)) {}

    // Loads the stand-in entry scene: the profile, then the panel; runs its first frame.
    void Enter() {
        h.LoadScene("EntryStandIn", [this](Scene& scene) {
            EnsureUserData(scene.engine());
            consent = &AddConsentPanel(scene);
        });
        h.Step();
    }
    // Frames until the panel's check is over: shown, or the step closed.
    bool AwaitDecision() {
        return StepUntilAnswered(h, [&] { return flags().windowClosed || PanelShown(); });
    }
    bool PanelShown() { return consent->TermsOfServicePanel && consent->TermsOfServicePanel->IsActiveSelf(); }
    ConsentState& flags() { return ConsentState::Of(h.engine().runState); }
    Prefs& prefs() { return *game.prefs; }

    SceneHarness h;
    GameServices game;
    Consent* consent = nullptr;
};

inline void AnswerCountryCheck(LocalServicesFixture& services, std::string body, int status = 200) {
    services::ServicesData data = ShippedServicesData();
    data.countryCheck = std::move(body);
    data.countryCheckRoute.status = status;
    services.server().SetAnswers(data);
}

}  // namespace sundral::test
