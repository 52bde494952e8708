// The consent screen: its behaviour and the builder of the scene "GDPR".
#include "flow/consent_screen.h"

#include "core/device.h"
#include "core/engine.h"
#include "core/prefs.h"
#include "core/resources.h"
#include "core/ui.h"
#include "core/ui_kit.h"
#include "flow/scene_names.h"
#include "profile/pref_keys.h"
#include "services/service_settings.h"

namespace sundral {

// Runs the consent question from drawing to answer. BuildConsentScreen creates the GDPR behaviour
// first, then lays out its panels, ties the buttons to it by method name and fills the references
// the handlers use. A yes or no click goes through Answer, which stores the choice and swaps the
// main panel for the matching card; that card's button loads the entry scene. The names registered
// here must stay equal to the strings passed to CallByNameOn.
const CallTable* GDPR::Calls() const {
    // Static, so the returned pointer stays valid after the call and the table is built once. The
    // base class's table is handed in as well.
    static const CallTable table = CallTable::Of<GDPR>({
        {"onYesClick", &GDPR::onYesClick},
        {"onNoClick", &GDPR::onNoClick},
        {"onPLClick", &GDPR::onPLClick},
        {"onCloseClick", &GDPR::onCloseClick},
    }, Behaviour::Calls());
    return &table;
}

void GDPR::Start() {
    // The explanation begins with a space, so the two parts join without a separator. This
    // replaces the empty text set by the builder.
    if (UIText* text = mainText.Get()) text->text = "Tessaro Demo" + mainString;
}

// The first key becomes 1 for either answer and marks the question as answered; the second carries
// the choice. A yes stores 1 and 1, a no stores 1 and 0.
void GDPR::Answer(int sdkConsent, Ref<UIImage>& card) {
    Prefs& prefs = *engine().services.prefs;
    prefs.SetInt(prefkeys::kResultGdpr, 1);
    prefs.SetInt(prefkeys::kResultGdprSdk, sdkConsent);
    if (UIImage* panel = mainPanel.Get()) panel->gameObject().SetActive(false);
    if (UIImage* shown = card.Get()) shown->gameObject().SetActive(true);
}

void GDPR::onYesClick() { Answer(1, yesPanel); }
void GDPR::onNoClick() { Answer(0, noPanel); }

void GDPR::onPLClick() {
    // Without settings the click only logs; no answer is stored and the panel stays open.
    const ServiceSettings* settings = engine().services.settings.get();
    if (!settings) {
        log().Warning("CONSENT: no service settings; the privacy page is not opened");
        return;
    }
    engine().services.device->OpenUrl(settings->mediationPrivacyPolicyUrl);
}

void GDPR::onCloseClick() { engine().LoadScene(scenes::kEntry); }

// ---- The scene -------------------------------------------------------------------------------

namespace {

// The scene's draw order: one canvas each, back to front.
enum class ConsentScreenOrder : int {
    Background = 0,
    // the answer cards lie under the main panel until it goes
    AnswerCards = 1,
    MainPanel = 2,
};

// Same values as the title colour in FlowLook; change both to keep the screens alike.
constexpr Color kTitleGold{1.0f, 0.886f, 0.478f, 1};
constexpr Color kLinkTeal{0.66f, 1.0f, 0.96f, 1};
constexpr Rect kMainPanel{28, 150, 424, 540};
// Lies wholly inside the main panel: x 52 to 428 within 28 to 452, y 240 to 570 within 150 to 690.
// A card activated while the main panel still shows would therefore be covered.
constexpr Rect kAnswerCard{52, 240, 376, 330};

GameObject& OrderedCanvas(UiKit& kit, std::string name, ConsentScreenOrder order) {
    return kit.Canvas(std::move(name), int(order));
}

// An answer card: the panel back, a title, a line of text and the close button.
UIImage& AnswerCard(UiKit& kit, GameObject& canvas, std::string name, std::string title, std::string text,
                    GDPR& screen) {
    UIImage& card = kit.Image(canvas, std::move(name), kAnswerCard, "sprites/consent/consent_panel.svg");
    card.preserveAspect = false;
    kit.Image(card.gameObject(), "Emblem", {158, 26, 60, 60}, "sprites/consent/shield.svg");
    kit.Text(card.gameObject(), "Title", {16, 96, 344, 44}, std::move(title), {.size = 28, .color = kTitleGold});
    kit.Text(card.gameObject(), "Text", {32, 146, 312, 90}, std::move(text), {.size = 18, .fontStyle = FontStyle::Normal});
    // Centred in the card: 98 + 180 + 98 = 376, the card's width.
    kit.Button(card.gameObject(), "Close", {98, 246, 180, 60}, "CONTINUE", CallByNameOn(screen, "onCloseClick"));
    // Both cards start hidden; Answer activates the one that fits the choice.
    card.gameObject().SetActive(false);
    return card;
}

}  // namespace

void BuildConsentScreen(Scene& scene) {
    Engine& engine = scene.engine();
    UiKit kit(scene, engine.Module<Resources>());

    GameObject& object = scene.CreateObject("GDPR");
    GDPR& screen = object.AddComponent<GDPR>();
    // Start reads this once, so it has to be set before then.
    screen.mainString = std::string(kConsentScreenString);

    GameObject& background = OrderedCanvas(kit, "Background", ConsentScreenOrder::Background);
    UIImage& back = kit.Image(background, "Back", {0, 0, 480, 800}, "sprites/consent/consent_background.svg",
                              {0.07f, 0.02f, 0.16f, 1});
    back.preserveAspect = false;
    back.raycastTarget = false;
    kit.Image(background, "Logo", {170, 18, 140, 140}, "sprites/ui/logo.svg").raycastTarget = false;

    GameObject& cards = OrderedCanvas(kit, "AnswerCards", ConsentScreenOrder::AnswerCards);
    screen.yesPanel = AnswerCard(kit, cards, "yesPanel", "THANK YOU",
                                 "Your choice is saved. The ads you see will be chosen for you.", screen);
    screen.noPanel = AnswerCard(kit, cards, "noPanel", "CHOICE SAVED",
                                "Your choice is saved. The ads you see will not be personalised.", screen);

    GameObject& main = OrderedCanvas(kit, "Main", ConsentScreenOrder::MainPanel);
    UIImage& panel = kit.Image(main, "mainPanel", kMainPanel, "sprites/consent/consent_panel.svg");
    panel.preserveAspect = false;
    GameObject& p = panel.gameObject();
    kit.Text(p, "Title", {16, 22, 392, 44}, "YOUR PRIVACY", {.size = 30, .color = kTitleGold});
    screen.mainText = kit.Text(p, "mainText", {30, 78, 364, 262}, "",
                               {.size = 16, .alignment = TextAnchor::UpperLeft, .fontStyle = FontStyle::Normal});

    UIText& link = kit.Text(p, "PrivacyLink", {62, 356, 300, 34}, "Tessaro privacy policy",
                            {.size = 18, .color = kLinkTeal});
    kit.Fill(link.gameObject(), "Underline", {40, 29, 220, 2}, kLinkTeal);
    // The label itself must receive the pointer for the button added to it to be clicked.
    link.raycastTarget = true;
    link.gameObject().AddComponent<UIButton>().onClick.AddListener(CallByNameOn(screen, "onPLClick"));

    // The two buttons fill the panel's width of 424 evenly: 36 + 168 + 16 + 168 + 36.
    kit.Button(p, "Yes", {36, 438, 168, 64}, "YES", CallByNameOn(screen, "onYesClick"), 24);
    kit.Button(p, "No", {220, 438, 168, 64}, "NO", CallByNameOn(screen, "onNoClick"), 24);
    // Answer hides the panel through this reference; left unset, the panel would stay over the
    // card.
    screen.mainPanel = panel;
}

}  // namespace sundral
