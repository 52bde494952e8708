// The consent screen `GDPR` (scene "GDPR"), shown by the start-up scene until the player has
// answered it once: it explains the ad personalisation, records yes or no, and leads on to the
// entry scene. After an answer the main panel goes away and the card for that answer shows,
// with the button that closes the screen.
#pragma once

#include <string>

#include "core/behaviour.h"

namespace sundral {

class Scene;
class UIImage;
class UIText;

class GDPR : public Behaviour {
public:
    // the panel with the explanation and the yes and no controls
    Ref<UIImage> mainPanel;
    // the cards shown after a yes and after a no; each holds the close button
    Ref<UIImage> yesPanel;
    Ref<UIImage> noPanel;
    Ref<UIText> mainText;
    // the explanation after its title
    std::string mainString;

    void Start() override;
    virtual void onYesClick();
    virtual void onNoClick();
    // opens the mediation provider's privacy-policy page
    virtual void onPLClick();
    // loads the entry scene
    virtual void onCloseClick();

    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "GDPR"; }

private:
    void Answer(int sdkConsent, Ref<UIImage>& card);
};

// The explanation after "Tessaro Demo", as the screen shows it.
inline constexpr std::string_view kConsentScreenString =
    " personalizes your advertising experience using Tessaro. Tessaro and its partners may collect and "
    "process personal data such as device identifiers, location data, and other demographic and interest "
    "data to provide advertising experience tailored to you. By consenting to this improved ad experience, "
    "you'll see ads that Tessaro and its partners believe are more relevant to you. Learn more. By agreeing, "
    "you confirm that you are over the age of 16 and would like a personalized ad experience.";

// Builds the scene "GDPR".
void BuildConsentScreen(Scene& scene);

}  // namespace sundral
