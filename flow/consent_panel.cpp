// The consent panel: the country check, the terms panel and the consent flags.
#include "flow/consent_panel.h"

#include "core/device.h"
#include "core/engine.h"
#include "core/prefs.h"
#include "core/resources.h"
#include "core/ui.h"
#include "core/ui_kit.h"
#include "profile/pref_keys.h"
#include "profile/user_data.h"
#include "services/ads/consent_state.h"
#include "services/answer_fields.h"
#include "services/service_settings.h"

namespace sundral {

// Finds out whether the player has to be asked for consent to ads, and records the answer. Awake
// takes the address of the country check, Start loads the stored answer and starts the check, and
// the check either shows the terms panel or agrees on its own. The panel's buttons call Agree and
// DisAgree by name through this table. AgreeBool and windowClosed live in the run state, while the
// lasting answer goes to the profile or, without one, to the preference store. AddConsentPanel
// builds the panel and connects it.
const CallTable* Consent::Calls() const {
    static const CallTable table = CallTable::Of<Consent>({
        {"Agree", &Consent::Agree},
        {"DisAgree", &Consent::DisAgree},
        {"PanelClose", &Consent::PanelClose},
        {"SetEU", &Consent::SetEU},
        {"LoadWebSetings", &Consent::LoadWebSetings},
    }, Behaviour::Calls());
    return &table;
}

// Both accessors return references into the engine's run state, so writing through them changes
// what every other reader of ConsentState sees.
bool& Consent::AgreeBool() { return ConsentState::Of(engine().runState).AgreeBool; }
bool& Consent::windowClosed() { return ConsentState::Of(engine().runState).windowClosed; }

bool Consent::GetValue() { return AgreeBool(); }

void Consent::Awake() {
    windowClosed() = false;
    // Without settings URL keeps its value; if that is empty, the check makes no request and the
    // player is asked.
    if (const ServiceSettings* settings = engine().services.settings.get()) URL = settings->CountryCheckUrl();
}

void Consent::Start() {
    if (GameObject* player = engine().FindWithTag("Player")) userData = player->GetComponent<UserData>();
    if (!userData) log().Error("CONSENT: no player profile in the scene; the store is read directly");
    // Has to come before the sequence starts, since the check skips its request when this flag is
    // already set.
    AgreeBool() = StoredAgree();
    StartSequence(SetEU());
}

// The profile's boolean preference operations, or the same reading of the store without one.
bool Consent::StoredAgree() {
    if (UserData* profile = userData.Get()) return profile->GetBoolPrefs(prefkeys::kAgreeBool);
    // Only 1 counts as agreed, the value StoreAgree writes; both must change together.
    return engine().services.prefs->GetInt(prefkeys::kAgreeBool) == 1;
}

void Consent::StoreAgree() {
    if (UserData* profile = userData.Get()) {
        profile->SetBoolPrefs(prefkeys::kAgreeBool, true);
    } else {
        engine().services.prefs->SetInt(prefkeys::kAgreeBool, 1);
    }
}

Sequence Consent::SetEU() { co_await LoadWebSetings(); }

Sequence Consent::LoadWebSetings() {
    bool ask = false;
    // A player who agreed before skips the request and the question and goes straight to the
    // closing step at the end.
    if (!AgreeBool()) {
        if (!URL.empty()) {
            www = engine().services.http->Get(URL);
            const HttpResult result = co_await www;
            log().Info("CONSENT: country check answered \"" + LoggableText(result.text) + "\"");
            if (result.Failed()) {
                state = State::ERROR;
            } else if (result.text.find('|') != std::string::npos) {
                // Needs a '|' in the answer. Without one `values` is not filled, and on a first
                // run that leads to the panel, just as a failed request does.
                values = SplitFields(result.text);
            }
        } else {
            log().Warning("CONSENT: no HTTP client or no country-check address");
            state = State::ERROR;
        }
        if (!values) {
            // nothing to go by: the player is asked, and nothing is stored unless they agree
            log().Warning("CONSENT: the country check gave no answer; the terms panel is shown");
            ask = true;
        } else {
            // The second field decides: "XX|1" shows the panel, while "XX|0" leads to Agree
            // without a question.
            ask = values->at(1) == "1";
        }
        if (ask) {
            if (GameObject* panel = TermsOfServicePanel.Get()) panel->SetActive(true);
        } else {
            Agree();
        }
    }
    // Closes unless the panel is being shown. This serves the player who had already agreed and a
    // scene without a panel; after Agree it merely sets the same state again.
    GameObject* panel = TermsOfServicePanel.Get();
    if (!panel || !panel->IsActiveSelf()) PanelClose();
}

// The flag and the store are written before PanelClose sets windowClosed, so code that waits for
// the closing finds the answer in place.
void Consent::Agree() {
    AgreeBool() = true;
    StoreAgree();
    // Reads the store again, so the log shows what was really kept, not what was meant to be.
    log().Info(std::string("AgreeBool=") + (StoredAgree() ? "True" : "False"));
    PanelClose();
}

// Stores nothing and leaves the panel open: only the text and its colour change, and the player
// can still press Agree.
void Consent::DisAgree() {
    if (UIText* text = ChangeText.Get()) {
        text->text = std::string(kConsentRequiredText);
        text->color = Color{1, 0.92f, 0.016f, 1};
    }
}

void Consent::PanelClose() {
    // Set even when there is no panel to hide, so the flag does not depend on one.
    windowClosed() = true;
    if (GameObject* panel = TermsOfServicePanel.Get()) panel->SetActive(false);
}

// ---- The terms panel -------------------------------------------------------------------------

namespace {

constexpr std::string_view kTermsText =
    "Sundral Slots is played with play coins only: nothing is bought and nothing is paid out.\n\n"
    "The game stays free because it shows ads. To choose them, our ad partners may use your "
    "device's advertising identifier, your approximate location and how you play.\n\n"
    "Please read our privacy policy, then agree to play.";
constexpr std::string_view kAskText = "Do you agree to our terms and to the processing of your data for ads?";

// Centred on a 480 x 800 layout: 24 + 432 + 24 across and 96 + 608 + 96 down.
constexpr Rect kPanelBack{24, 96, 432, 608};

// Opens the maker's privacy-policy page (a service setting).
void OpenPrivacyPolicy(Engine& engine) {
    if (const ServiceSettings* settings = engine.services.settings.get()) engine.services.device->OpenUrl(settings->privacyPolicyUrl);
}

}  // namespace

// The panel comes before the component and the two answer buttons after it, because those buttons
// are bound to the component. The scene owns the result; the caller gets a reference.
Consent& AddConsentPanel(Scene& scene) {
    Engine& engine = scene.engine();
    UiKit kit(scene, engine.Module<Resources>(), {.panelSprite = "sprites/consent/terms_panel.svg",
                                                  .buttonSprite = "sprites/ui/button_plain.svg"});
    ModalPanel panel = kit.Panel("TermsOfServicePanel", kPanelBack, "TERMS OF SERVICE", kConsentPanelCanvasOrder);
    GameObject& back = *panel.back;
    kit.Image(back, "Emblem", {186, 70, 60, 60}, "sprites/consent/shield.svg");
    kit.Text(back, "Terms", {32, 138, 368, 214}, std::string(kTermsText),
             {.size = 16, .alignment = TextAnchor::UpperLeft, .fontStyle = FontStyle::Normal});
    UIText& change = kit.Text(back, "ChangeText", {32, 360, 368, 100}, std::string(kAskText),
                              {.size = 16, .alignment = TextAnchor::MiddleCenter});

    // the privacy link: an underlined line of text that takes the press
    constexpr Color kLinkColor{0.66f, 1.0f, 0.96f, 1};
    UIText& link = kit.Text(back, "PrivacyLink", {96, 464, 240, 34}, "Privacy policy", {.size = 18, .color = kLinkColor});
    // Centred in the link's width of 240: 52 + 136 + 52.
    kit.Fill(link.gameObject(), "Underline", {52, 29, 136, 2}, kLinkColor);
    link.raycastTarget = true;
    auto& linkButton = link.gameObject().AddComponent<UIButton>();
    // The listener holds the engine by reference, so the engine must outlive this button.
    linkButton.onClick.AddListener([&engine] { OpenPrivacyPolicy(engine); });

    GameObject& object = scene.CreateObject("Consent");
    Consent& consent = object.AddComponent<Consent>();
    kit.Button(back, "Agree", {36, 518, 170, 60}, "AGREE", CallByNameOn(consent, "Agree"));
    kit.Button(back, "DisAgree", {226, 518, 170, 60}, "DISAGREE", CallByNameOn(consent, "DisAgree"));
    consent.ChangeText = change;
    // The check shows and hides the panel through this reference. Left empty, it would count as no
    // panel, and the consent step would close without asking.
    consent.TermsOfServicePanel = *panel.root;
    return consent;
}

}  // namespace sundral
