// The consent screen "GDPR": its text, the two answers and what they store, the privacy link,
// and the way on to the entry scene.
#include <gtest/gtest.h>

#include "core/ui.h"
#include "flow/consent_screen.h"
#include "flow/scene_names.h"
#include "tests/flow/consent/consent_world.h"
#include "fixtures/temp_folder.h"

namespace sundral::test {
namespace {

// One run of the consent screen over the store in `dataDir`. The entry scene is registered as a
// builder that makes only "EntryMarker", so finding that object proves the way on was taken. The
// constructor also runs one frame, so a test starts with the screen already up.
class ScreenRun {
public:
    explicit ScreenRun(const std::filesystem::path& dataDir)
        : h({.dataDir = dataDir}), game(WireGameServices(h, BuiltInServiceSettings())) {
        h.engine().scenes.Register(std::string(scenes::kEntry), [](Scene& s) { s.CreateObject("EntryMarker"); });
        h.LoadScene(std::string(scenes::kConsent), BuildConsentScreen);
        h.Step();
    }
    GDPR& screen() { return *h.FindBehaviour<GDPR>("GDPR"); }
    // Gives false both for an object that is switched off, itself or through a parent, and for one
    // that does not exist, so EXPECT_FALSE on a misspelt name would pass too.
    bool Shown(std::string_view object) {
        GameObject* o = h.engine().scene().FindIncludingInactive(object);
        return o && o->IsActiveInHierarchy();
    }
    // Has to stay above `game`: members are initialised in this order, and WireGameServices takes
    // `h`.
    SceneHarness h;
    GameServices game;
};

TEST(ConsentScreen, ShowsTheExplanationAfterItsTitleVerbatim) {
    TempFolder folder;
    ScreenRun run(folder.Path());
    // Nothing is put between the title and the constant, so the constant must begin with its own
    // space.
    EXPECT_EQ(run.screen().mainText->text, "Tessaro Demo" + std::string(kConsentScreenString));
    EXPECT_EQ(run.screen().mainText->text.substr(0, 60), "Tessaro Demo personalizes your advertising experience using ");
    EXPECT_TRUE(run.Shown("mainPanel"));
    EXPECT_FALSE(run.Shown("yesPanel"));
    EXPECT_FALSE(run.Shown("noPanel"));
}

TEST(ConsentScreen, EachAnswerIsStoredHidesTheMainPanelAndItsCardLeadsOn) {
    struct Case {
        const char* button;
        int sdk;
        const char* card;
    };
    for (const Case c : {Case{"Yes", 1, "yesPanel"}, Case{"No", 0, "noPanel"}}) {
        SCOPED_TRACE(c.button);
        // Each answer gets its own folder, so what "Yes" stored cannot be found by the run that
        // clicks "No".
        TempFolder folder;
        ScreenRun run(folder.Path());
        ClickElement(run.h, c.button);
        // This key is 1 after either answer and only says that one was given; which one it was is
        // in kResultGdprSdk, 1 for "Yes" and 0 for "No".
        EXPECT_EQ(run.game.prefs->GetInt(prefkeys::kResultGdpr), 1);
        EXPECT_EQ(run.game.prefs->GetInt(prefkeys::kResultGdprSdk), c.sdk);
        EXPECT_FALSE(run.Shown("mainPanel"));
        EXPECT_TRUE(run.Shown(c.card));
        ClickElement(run.h, "Close");
        run.h.Step();
        EXPECT_NE(run.h.Find("EntryMarker"), nullptr) << "close loads the entry scene";
    }
}

TEST(ConsentScreen, ThePrivacyLinkOpensTheMediationProvidersPolicy) {
    TempFolder folder;
    ScreenRun run(folder.Path());
    ClickElement(run.h, "PrivacyLink");
    EXPECT_EQ(run.game.device->openedUrls,
              std::vector<std::string>{BuiltInServiceSettings().mediationPrivacyPolicyUrl});
    // Following the link is not an answer: the panel stays up and no key is written.
    EXPECT_TRUE(run.Shown("mainPanel"));
    EXPECT_FALSE(run.game.prefs->HasKey(prefkeys::kResultGdpr));
}

TEST(ConsentScreen, AfterTheScreensNoTheMediationSdkGetsNoConsentEvenWhenThePanelAgrees) {
    TempFolder folder;
    LocalServicesFixture services(folder.Path());
    AnswerCountryCheck(services, "DE|1");
    {
        // The inner block ends this run before the next one opens the same folder, so the "No"
        // reaches the consent panel only through what was stored.
        ScreenRun screen(folder.Path());
        ClickElement(screen.h, "No");
    }
    ConsentRun run(folder.Path(), services.settings());
    services::ServicesData data = ShippedServicesData();
    // `data` starts again from the shipped answers, so the country answer has to be set in it a
    // second time.
    data.countryCheck = "DE|1";
    data.adSettings[services.settings().bundle] = "ad|2|2|2|2";
    services.server().SetAnswers(data);
    run.Enter();
    ASSERT_TRUE(run.AwaitDecision());
    ClickElement(run.h, "Agree");
    auto* ads = static_cast<Ads*>(run.consent->userData->ads.Get());
    ASSERT_TRUE(StepUntilAnswered(run.h, [&] { return ads->IsInitialized(); }));
    const std::string key = services.settings().mediationAppKey;
    // The last argument is the consent passed to the SDK. Counting both forms shows that it was
    // initialised once with false and not a second time with true after "Agree".
    EXPECT_EQ(run.game.ads->Count("mediation.Initialize(" + key + ", Banner, false)"), 1u);
    EXPECT_EQ(run.game.ads->Count("mediation.Initialize(" + key + ", Banner, true)"), 0u);
    EXPECT_EQ(run.prefs().GetInt(prefkeys::kAgreeBool), 1) << "the stored keys stay as they are";
}

}  // namespace
}  // namespace sundral::test
