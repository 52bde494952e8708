// The consent panel: the country check decides whether the terms panel asks, the panel records
// consent only when the player agrees, and its flags release the ads manager.
#include <gtest/gtest.h>

#include "flow/loading_bar.h"
#include "flow/scene_names.h"
#include "flow/tessaro_demo.h"
#include "tests/flow/consent/consent_world.h"
#include "fixtures/temp_folder.h"

namespace sundral::test {
namespace {

// Compared for equality with the text's colour after a refusal, so it has to match the panel's
// value exactly.
constexpr Color kYellow{1, 0.92f, 0.016f, 1};

// Follows one player through a refusal and then consent. The field after the bar decides: 1 asks,
// while the next test shows that 0, an empty field and 2 do not.
TEST(ConsentPanel, AnAskingAnswerShowsThePanelDisagreeingKeepsItAndAgreeingReleasesTheAds) {
    TempFolder folder;
    LocalServicesFixture services(folder.Path());
    AnswerCountryCheck(services, "DE|1");
    ConsentRun run(folder.Path(), services.settings());
    run.Enter();
    // The answer has not come yet, so the panel must not count as closed.
    EXPECT_FALSE(run.flags().windowClosed);
    ASSERT_TRUE(run.AwaitDecision());
    ASSERT_TRUE(run.PanelShown());
    EXPECT_EQ(services.Count("GET /slots/country-code.php -> 200"), 1u);
    EXPECT_TRUE(run.h.log().Contains("country check answered \"DE|1\""));

    ClickElement(run.h, "DisAgree");
    EXPECT_EQ(run.consent->ChangeText->text, kConsentRequiredText);
    EXPECT_EQ(run.consent->ChangeText->color, kYellow);
    EXPECT_TRUE(run.PanelShown());
    // Gives a delayed close or a late start of the ads time to show. A refusal leaves no key at
    // all, rather than a stored 0.
    run.h.StepSeconds(2);
    EXPECT_FALSE(run.flags().windowClosed);
    EXPECT_FALSE(run.prefs().HasKey(prefkeys::kAgreeBool));
    // Fetched before the player agrees and kept, so the same object is seen first idle and then
    // initialized.
    auto* ads = static_cast<Ads*>(run.consent->userData->ads.Get());
    EXPECT_FALSE(ads->IsInitialized());

    ClickElement(run.h, "Agree");
    EXPECT_TRUE(run.flags().windowClosed);
    EXPECT_TRUE(run.flags().AgreeBool);
    EXPECT_FALSE(run.PanelShown());
    EXPECT_EQ(run.prefs().GetInt(prefkeys::kAgreeBool), 1);
    EXPECT_TRUE(run.h.log().Contains("AgreeBool=True"));
    // Initializing takes further frames after the click, so the test steps until it is done before
    // counting the calls.
    ASSERT_TRUE(StepUntilAnswered(run.h, [&] { return ads->IsInitialized(); }));
    EXPECT_EQ(run.game.ads->Count("mediation.Initialize(" + services.settings().mediationAppKey + ", RewardedVideo, true)"), 2u);
}

TEST(ConsentPanel, AnAnswerThatDoesNotAskRecordsConsentWithoutThePanel) {
    for (const char* body : {"US|0", "US|", "XX|2|1"}) {
        SCOPED_TRACE(body);
        // A new folder for each body, since consent stored by one case would close the panel in
        // the next without a check.
        TempFolder folder;
        LocalServicesFixture services(folder.Path());
        AnswerCountryCheck(services, body);
        ConsentRun run(folder.Path(), services.settings());
        run.Enter();
        ASSERT_TRUE(run.AwaitDecision());
        EXPECT_TRUE(run.flags().windowClosed);
        EXPECT_FALSE(run.PanelShown());
        EXPECT_EQ(run.prefs().GetInt(prefkeys::kAgreeBool), 1);
    }
}

// A failed check must not pass for consent. The refused connection and the 500 both carry a body
// ending in 0, which would close the panel if it were read, so the failure has to outweigh the
// body.
TEST(ConsentPanel, NoUsableAnswerShowsThePanelAndStoresNothing) {
    struct Case {
        const char* name;
        std::string body;
        int status;
        bool listening;
    };
    const Case cases[] = {
        {"a refused connection", "DE|0", 200, false},
        {"a 500", "US|0", 500, true},
        {"a body without a bar", "DE", 200, true},
        {"an empty body", "", 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        LocalServicesFixture services(folder.Path());
        AnswerCountryCheck(services, c.body, c.status);
        ServiceSettings settings = services.settings();
        // Changes a local copy of the settings, pointing it at a loopback port where nothing
        // listens.
        if (!c.listening) settings.settingsServerUrl = "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort());
        ConsentRun run(folder.Path(), settings);
        run.Enter();
        ASSERT_TRUE(run.AwaitDecision());
        EXPECT_TRUE(run.PanelShown());
        EXPECT_FALSE(run.flags().windowClosed);
        EXPECT_FALSE(run.prefs().HasKey(prefkeys::kAgreeBool)) << "no consent is recorded that was not given";
        // The player can still agree by hand after a failed check.
        ClickElement(run.h, "Agree");
        EXPECT_EQ(run.prefs().GetInt(prefkeys::kAgreeBool), 1);
        EXPECT_TRUE(run.flags().windowClosed);
    }
}

TEST(ConsentPanel, OnceAgreedALaterRunSendsNoCheckAndClosesOnItsFirstFrame) {
    TempFolder folder;
    LocalServicesFixture services(folder.Path());
    AnswerCountryCheck(services, "US|0");
    {
        // Lives in its own block so that it has ended before the later run starts; both use the
        // same folder, which carries the stored consent across.
        ConsentRun first(folder.Path(), services.settings());
        first.Enter();
        ASSERT_TRUE(first.AwaitDecision());
        ASSERT_EQ(first.prefs().GetInt(prefkeys::kAgreeBool), 1);
    }
    // Drops the first run's request, so the count below covers the later run alone.
    services.ClearLines();
    // This answer would show the panel, so a closed window can come only from the stored consent.
    AnswerCountryCheck(services, "DE|1");
    ConsentRun later(folder.Path(), services.settings());
    later.Enter();
    EXPECT_TRUE(later.flags().windowClosed) << "closed on the panel's first frame";
    EXPECT_TRUE(later.flags().AgreeBool);
    // Leaves time for a request sent late to reach the server and be counted.
    later.h.StepSeconds(1);
    EXPECT_EQ(services.Count("country-code.php"), 0u);
    EXPECT_FALSE(later.PanelShown());
}

TEST(ConsentPanel, ThePrivacyLinkOpensTheMakersPolicy) {
    TempFolder folder;
    LocalServicesFixture services(folder.Path());
    AnswerCountryCheck(services, "DE|1");
    ConsentRun run(folder.Path(), services.settings());
    run.Enter();
    ASSERT_TRUE(run.AwaitDecision());
    ClickElement(run.h, "PrivacyLink");
    // Comparing the whole list also shows that the link was opened just once; the panel stays, as
    // reading the policy is not an answer.
    EXPECT_EQ(run.game.device->openedUrls, std::vector<std::string>{services.settings().privacyPolicyUrl});
    EXPECT_TRUE(run.PanelShown());
}

TEST(ConsentPanel, InTheTitleSceneAShownPanelHoldsTheLoadingBarUntilThePlayerAgrees) {
    TempFolder folder;
    LocalServicesFixture services(folder.Path());
    AnswerCountryCheck(services, "DE|1");
    ConsentRun run(folder.Path(), services.settings());
    // A bare scene under the machine's name; finding its marker later means that the load took
    // place.
    run.h.engine().scenes.Register(std::string(scenes::kPlumtide), [](Scene& s) { s.CreateObject("PlumtideMarker"); });
    run.h.LoadScene(std::string(scenes::kEntry), BuildTessaroDemo);
    run.h.Step();
    // Enter() is not called here, so run.consent is set from the title scene before the waiting
    // and clicking.
    run.consent = run.h.engine().FindObjectOfType<Consent>();
    ASSERT_NE(run.consent, nullptr) << "the title scene holds the consent panel";
    ASSERT_TRUE(run.AwaitDecision());
    ASSERT_TRUE(run.PanelShown());
    // The bar needs no more than the 2.1 s given below, so in 5 s it would have filled and loaded
    // the machine if the panel did not hold it. An amount of 0 shows that it had not even started.
    run.h.StepSeconds(5);
    EXPECT_TRUE(run.PanelShown()) << "never torn away by the load of the machine";
    EXPECT_EQ(run.h.Find("PlumtideMarker"), nullptr);
    EXPECT_FLOAT_EQ(run.h.FindBehaviour<LobbyX>("LobbyX")->currentAmount, 0);

    ClickElement(run.h, "Agree");
    run.h.StepSeconds(2.1);
    EXPECT_NE(run.h.Find("PlumtideMarker"), nullptr) << "the bar runs once the player agreed";
}

}  // namespace
}  // namespace sundral::test
