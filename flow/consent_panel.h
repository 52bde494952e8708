// The consent panel `Consent`: in the entry scene, it asks the settings server whether the player
// must be asked about personalised ads (the country check) and, if so, shows the terms panel
// until the player agrees. Its class-wide flags (ConsentState, in the run state) release the ads
// manager's initialisation and give it the player's consent.
//
// A failed check (no connection, an error status, an answer without "|") shows the panel too and
// stores nothing unless the player agrees: an offline start never records a consent that was
// never given. An answer whose field 1 is not "1" records consent without asking.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/behaviour.h"
#include "core/enum_names.h"
#include "core/http.h"

namespace sundral {

class Scene;
class UIText;
class UserData;

class Consent : public Behaviour {
public:
    enum class State { None = 0, WaitingForResponse = 1, ERROR = 2, OK = 3 };

    // the panel's message text
    Ref<UIText> ChangeText;
    // the terms panel with the agree and disagree buttons; hidden until the check asks for it
    Ref<GameObject> TermsOfServicePanel;
    Ref<UserData> userData;
    // the country check's address
    std::string URL;
    State state = State::None;
    // the check's answer split at "|", when it had one
    std::optional<std::vector<std::string>> values;
    HttpFuture www;

    // Class-wide flags of the run (ConsentState).
    bool& AgreeBool();
    bool& windowClosed();

    // windowClosed = false; the check's address from the settings.
    void Awake() override;
    // The profile, the stored consent, then SetEU.
    void Start() override;

    virtual bool GetValue();
    virtual void Agree();
    virtual void DisAgree();
    virtual void PanelClose();
    virtual Sequence SetEU();
    virtual Sequence LoadWebSetings();

    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "Consent"; }

private:
    bool StoredAgree();
    void StoreAgree();
};

template <>
struct EnumNames<Consent::State> {
    static constexpr std::pair<Consent::State, std::string_view> entries[] = {
        {Consent::State::None, "None"},
        {Consent::State::WaitingForResponse, "WaitingForResponse"},
        {Consent::State::ERROR, "ERROR"},
        {Consent::State::OK, "OK"},
    };
};

// The sentence shown in yellow when the player disagrees.
inline constexpr std::string_view kConsentRequiredText =
    "In order to play the game you must agree to this privacy policy and give an explicit and informed "
    "consent to the processing of your personal data in accordance with this privacy policy.";

// The panel's canvas order in a scene that holds it: over the scene's own UI.
inline constexpr int kConsentPanelCanvasOrder = 30;

// Adds the terms panel (hidden) and the object "Consent" with its behaviour to a scene being
// built. The scene must make the player profile before the panel's first frame (the entry scene
// does). Returns the behaviour, for the scene to wait on.
Consent& AddConsentPanel(Scene& scene);

}  // namespace sundral
