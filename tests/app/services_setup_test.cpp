// The program's services setup on a temporary data folder: the store lives there and keeps its
// values across runs, the settings layers and a refused override, the wiring of the device, and
// the house ads drawn over the game and closed by a press that the game never sees.
#include <gtest/gtest.h>

#include <fstream>

#include "app/services_setup.h"
#include "core/behaviour.h"
#include "core/camera.h"
#include "core/device.h"
#include "core/engine.h"
#include "core/null_services.h"
#include "core/prefs.h"
#include "platform/desktop/desktop_device.h"
#include "platform/desktop/desktop_notifications.h"
#include "platform/desktop/house_ads.h"
#include "platform/sdl/sdl_surface_backend.h"
#include "fixtures/temp_folder.h"
#include "tests/support/scene_harness.h"

namespace sundral {
namespace {

using test::SceneHarness;

TEST(ServicesSetup, TheStoreLivesInTheDataFolderAndKeepsAValueForTheNextRun) {
    // The folder is declared outside the inner block so that it outlives the first engine: both
    // runs below open the same directory, and only the files in it link them.
    TempFolder folder;
    {
        // At the end of this block the services and then the harness are destroyed, in reverse
        // order of declaration, so whatever the second setup reads comes from the folder and not
        // from objects of the first run.
        SceneHarness h({.dataDir = folder.Path()});
        auto services = SetUpServices(h.engine(), {.dataDir = folder.Path()});
        ASSERT_TRUE(services);
        Services& s = h.engine().services;
        ASSERT_TRUE(s.prefs && s.http && s.device && s.notifications && s.clock);
        ASSERT_TRUE(s.bannerAds && s.mediationAds && s.videoAds);
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / "prefs.sqlite"));
        s.prefs->SetInt("totalSpins", 1234);
        s.prefs->SetString("playerName", "Jo Ann");
        // the reminders share the store's file
        s.notifications->ScheduleRepeating(
            {.id = 7, .firstDelaySeconds = 3600, .periodSeconds = 3600, .title = "Free coins", .text = "Come back"});
    }
    SceneHarness h({.dataDir = folder.Path()});
    auto services = SetUpServices(h.engine(), {.dataDir = folder.Path()});
    ASSERT_TRUE(services);
    EXPECT_EQ(h.engine().services.prefs->GetInt("totalSpins"), 1234);
    EXPECT_EQ(h.engine().services.prefs->GetString("playerName"), "Jo Ann");
    // Reads the schedule from the services' own notifications object, keyed by reminder id.
    // Nothing is scheduled in this second run, so finding id 7 shows that the reminder was stored.
    EXPECT_EQ(services->notifications->Schedule().count(7), 1u);
}

TEST(ServicesSetup, CommandLineOverridesWinOverTheDataFolderFileWhichWinsOverTheBuiltInOne) {
    TempFolder folder;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the setup reads it.
    std::ofstream(folder / "services.json")
        << R"({"bundle": "com.example.fromfile", "privacyPolicyUrl": "https://example.org/privacy"})";
    SceneHarness h({.dataDir = folder.Path()});
    // The bundle is given both in the file and here, so it shows which layer wins. The privacy URL
    // comes from the file alone and the server URL from an override alone, so a setup that dropped
    // a whole layer would fail too.
    auto services = SetUpServices(h.engine(), {.dataDir = folder.Path(),
                                               .settingOverrides = {"bundle=com.example.fromflag",
                                                                    "settingsServerUrl=http://127.0.0.1:9"}});
    ASSERT_TRUE(services);
    EXPECT_EQ(services->settings.bundle, "com.example.fromflag");
    EXPECT_EQ(services->settings.privacyPolicyUrl, "https://example.org/privacy");
    EXPECT_EQ(services->settings.settingsServerUrl, "http://127.0.0.1:9");
    // untouched by either: the built-in value
    EXPECT_EQ(services->settings.storeAppUrl, "market://details");
    // game code reads the same settings, overrides included
    ASSERT_TRUE(h.engine().services.settings);
    EXPECT_EQ(h.engine().services.settings->bundle, "com.example.fromflag");
}

TEST(ServicesSetup, ABadOverrideIsRefusedWithOneErrorAndNothingIsOpened) {
    TempFolder folder;
    SceneHarness h({.dataDir = folder.Path()});
    auto services = SetUpServices(h.engine(), {.dataDir = folder.Path(), .settingOverrides = {"noSuchSetting=1"}});
    // Callers must test the result before using it: a refused setting gives a null result instead
    // of services with that setting skipped.
    EXPECT_FALSE(services);
    EXPECT_EQ(h.log().ErrorCount(), 1u);
    EXPECT_TRUE(h.log().Contains("noSuchSetting"));
    EXPECT_TRUE(dynamic_cast<MemoryPrefs*>(h.engine().services.prefs.get())) << "the engine's stand-in store stays";
    // Nothing was hooked into the engine's updates either, so an engine whose setup was refused
    // can still be stepped or destroyed without a half-built service being called.
    EXPECT_TRUE(h.engine().serviceUpdates.empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.sqlite"));
}

TEST(ServicesSetup, AnOverrideHoldingAControlCharacterIsRefusedSoItCannotForgeALogLine) {
    // Covers a newline and a tab in the value and a carriage return in the name. That last name is
    // no setting either, yet the control-character message is the one expected.
    for (const char* pair : {"leaderboardPlayerName=x\nerror: forged", "leaderboardPlayerName=a\tb", "bad\rkey=1"}) {
        SCOPED_TRACE(pair);
        TempFolder folder;
        SceneHarness h({.dataDir = folder.Path()});
        EXPECT_FALSE(SetUpServices(h.engine(), {.dataDir = folder.Path(), .settingOverrides = {pair}}));
        EXPECT_EQ(h.log().ErrorCount(), 1u);
        EXPECT_TRUE(h.log().Contains("may not hold control characters"));
        // The refusal must not repeat the raw text: quoting the first pair as it stands would put
        // its second half on a line of its own, looking like another error.
        for (const auto& line : h.log().Lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(folder / "prefs.sqlite"));
    }
}

TEST(ServicesSetup, TheDeviceQuitsTheEngineAndFollowsTheScreenSize) {
    SceneHarness h;
    auto services = SetUpServices(h.engine(), {.dataDir = h.dataDir()});
    ASSERT_TRUE(services);
    // The size changes after the setup and is checked one frame later, so a device or an ad view
    // that merely copied the size at setup would fail.
    h.engine().screen = {600, 900};
    h.Step();
    EXPECT_EQ(h.engine().services.device->ScreenSize(), Vec2(600, 900));
    EXPECT_EQ(services->houseAds->View().screenSize, Vec2(600, 900));
    // Checked before the call as well, so that the request seen afterwards can only come from
    // Quit.
    EXPECT_FALSE(h.engine().IsQuitRequested());
    h.engine().services.device->Quit();
    EXPECT_TRUE(h.engine().IsQuitRequested());
}

// Counts the presses that reach the game.
class PressCounter final : public Behaviour {
public:
    int presses = 0;
    void Update(float) override {
        // True only in the frame the button goes down, so a press held over several frames counts
        // once. It asks the engine's input, as game code does, so a press taken by an ad
        // beforehand is not counted.
        if (engine().input.GetMouseButtonDown()) ++presses;
    }
    std::string_view ClassName() const override { return "PressCounter"; }
};

// Compares the three colour channels within 0.03, about 8 steps of 255, which leaves room for
// rounding in 8-bit pixels and blending. Alpha is not compared.
void ExpectColour(Color got, Color want, const char* where) {
    EXPECT_NEAR(got.r, want.r, 0.03) << where;
    EXPECT_NEAR(got.g, want.g, 0.03) << where;
    EXPECT_NEAR(got.b, want.b, 0.03) << where;
}

TEST(ServicesSetup, AnInterstitialIsDrawnOverTheGameAndItsCloseButtonClosesItWithoutTheGameSeeingThePress) {
    SceneHarness h;
    auto services = SetUpServices(h.engine(), {.dataDir = h.dataDir()});
    ASSERT_TRUE(services);
    auto backend = SdlSurfaceBackend::Create(h.engine(), 480, 800);
    ASSERT_TRUE(backend);
    // The backend gets the same ads object that the test shows and watches; it draws the card from
    // it and keeps the card's presses from the game.
    backend->SetHouseAds(services->houseAds);
    h.engine().SetBackend(backend);
    // Filled in by the scene builder below. The scene owns the component, so the pointer is good
    // only while "Blue" stays loaded.
    PressCounter* counter = nullptr;
    h.LoadScene("Blue", [&](Scene& s) {
        GameObject& cam = s.CreateObject("Camera");
        cam.transform.localPosition = {0, 0, -10};
        cam.AddComponent<Camera>().backgroundColor = {0, 0, 1, 1};
        counter = &s.CreateObject("Counter").AddComponent<PressCounter>();
    });
    const HouseAds& ads = *services->houseAds;
    ShowHouseAdWhenLoaded(h.engine(), services->houseAds, HouseAdKind::Interstitial);
    // The ad appears only once it has loaded, so frames are stepped until the view holds it, with
    // a limit of 120 to keep a failed load from hanging the test.
    ASSERT_TRUE(h.StepUntil([&] { return ads.View().interstitial.has_value(); }, 120));

    h.engine().Step(1.0f / 60.0f, true);
    // the card is 400 × 600 in the middle of the 480 × 800 screen: its sun's centre (art point
    // 200, 230) is at 240, 330 from the top-left; the game around it is dimmed to 40 %
    const Color sun = backend->PixelAt(240, 330);
    // Strong red and green rule out the blue game behind, and blue below 0.85 rules out plain
    // white, so this must be the sun's yellow.
    EXPECT_GT(sun.r, 0.9f);
    EXPECT_GT(sun.g, 0.8f);
    EXPECT_LT(sun.b, 0.85f);
    // The card spans x from 40 to 440, so x = 20 lies in the left margin. The camera's blue of 1
    // dimmed to 40 % gives 0.4.
    ExpectColour(backend->PixelAt(20, 400), {0, 0, 0.4f, 1}, "the game dimmed beside the card");

    // a press on the card but off the close button keeps it up
    auto click = [&](Vec2 p) {
        // Press and release go into separate frames, so the game gets a full frame in which it
        // could notice the press.
        backend->PushInput({InputEvent::Kind::PointerDown, p});
        h.Step();
        backend->PushInput({InputEvent::Kind::PointerUp, p});
        h.Step();
    };
    click(ads.View().interstitial->rect.center());
    // Has to be an ASSERT: the next line reads through the optional, which is empty if the first
    // click closed the card.
    ASSERT_TRUE(ads.View().interstitial);
    click(ads.View().interstitial->closeButton.center());
    EXPECT_FALSE(ads.View().interstitial);
    EXPECT_EQ(counter->presses, 0) << "the ad's presses never reach the game";

    h.engine().Step(1.0f / 60.0f, true);
    // The same pixel that showed the sun, now in the camera's undimmed background colour.
    ExpectColour(backend->PixelAt(240, 330), {0, 0, 1, 1}, "the game again once the card is closed");
    // This is the centre of the screen, where the first click hit the card. Counting it now proves
    // that the counter works, without which the zero above would mean little.
    click({240, 400});
    EXPECT_EQ(counter->presses, 1) << "with no ad up, presses are the game's";
}

}  // namespace
}  // namespace sundral
