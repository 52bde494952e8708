// The profile's persistence: SavePrefs' keys and their order, pause and resume, the reminder,
// the rate-us launch count over several launches, the packed free-bonus date, and stored
// values that are damaged or of another type.
#include <gtest/gtest.h>

#include <algorithm>

#include "profile/pref_keys.h"
#include "tests/profile/profile_world.h"

namespace sundral::test {
namespace {

using namespace prefkeys;

TEST(UserDataPrefs, SavePrefsWritesItsKeysInOrderWithTheirTypesThenFlushes) {
    Launch run;
    UserData& u = run.Start();
    // The launch has already written through the same recorder, so its entries are dropped and the
    // list holds what SavePrefs alone writes.
    run.prefs->writes.clear();
    u.SavePrefs();

    const std::vector<std::string_view> keys{
        kCoins, kCurrentBet, kBonusGame, kInterstitialCounter, kFreeBonusActive, kDoubleWinPayout,
        kDoubleWinPayoutTimer, kInterstitialBonusCounter, kIsMoreBonus, kTempBonusFrequency, kMoreBonusTimer,
        kIsMoreScatter, kTempScatterFrequency, kMoreScatterTimer};
    std::vector<std::string> expected;
    // The expected setter comes from the key table, not from this test, so a key whose type
    // changes there must also change in SavePrefs. Types other than Float and String are expected
    // as SetInt. A balance saved with SetDouble still matches "SetFloat Coins", because the
    // recorder notes both setters alike.
    for (std::string_view key : keys) {
        auto entry = std::find_if(kAllPrefKeys.begin(), kAllPrefKeys.end(), [&](const PrefKey& k) { return k.key == key; });
        ASSERT_NE(entry, kAllPrefKeys.end()) << key << " is missing from the key table";
        const char* setter = entry->type == PrefType::Float ? "SetFloat " : entry->type == PrefType::String ? "SetString " : "SetInt ";
        expected.push_back(setter + std::string(key));
    }
    expected.push_back("Save");
    // Whole lists are compared, so an extra write, a repeated key or a second flush fails just as
    // a missing or misplaced one does.
    EXPECT_EQ(run.prefs->writes, expected);
    EXPECT_TRUE(run.h.log().Contains("User prefs saved"));
}

TEST(UserDataPrefs, PausingSavesAndResumingRestoresTheSavedValuesAndReschedulesTheReminder) {
    Launch run;
    UserData& u = run.Start();
    // The first-run balance of 1000 plus 234.5 gives the 1234.5 expected after the resume. This
    // and the timer values below have exact binary fractions, so storing them loses nothing.
    u.AddCoins(234.5f, false, 0);
    u.currentBet = 3;
    u.bonusGame = 2;
    u.interstitialCounter = 4;
    u.freeBonusActive = true;
    u.SetDoubleWinPayout();
    // Assigned after SetDoubleWinPayout, so that 187.25 is the value standing at the pause
    // whatever that call does to the timer. No frame is stepped before the checks, so the timers
    // are not run down in between.
    u.doubleWinPayoutTimer = 187.25f;
    u.interstitialBonusCounter = 1;
    u.isMoreBonus = true;
    u.tempBonusFrequency = 2;
    u.moreBonusTimer = 75.5f;
    u.isMoreScatter = true;
    u.tempScatterFrequency = 1;
    u.moreScatterTimer = 12.25f;
    // Calls made during the launch are dropped; only those of the pause and the resume are counted
    // below.
    run.notifications->calls.clear();

    run.h.engine().SetPaused(true);
    EXPECT_TRUE(run.h.log().Contains("User on pause True save prefs"));

    // what the game changes in memory after the pause is replaced by what the pause saved
    u.coins = 1;
    // Each of the fourteen fields gets a value different from the saved one, so a field that the
    // resume forgets to load shows up as a failed check.
    u.currentBet = 0;
    u.bonusGame = 5;
    u.interstitialCounter = 0;
    u.freeBonusActive = false;
    u.doubleWinPayout = false;
    u.doubleWinPayoutTimer = 0;
    u.interstitialBonusCounter = 0;
    u.isMoreBonus = false;
    u.tempBonusFrequency = 0;
    u.moreBonusTimer = 0;
    u.isMoreScatter = false;
    u.tempScatterFrequency = 0;
    u.moreScatterTimer = 0;

    run.h.engine().SetPaused(false);
    EXPECT_TRUE(run.h.log().Contains("User on pause False load prefs"));
    EXPECT_FLOAT_EQ(u.coins, 1234.5f);
    EXPECT_FLOAT_EQ(u.currentBet, 3);
    EXPECT_EQ(u.bonusGame, 2);
    EXPECT_EQ(u.interstitialCounter, 4);
    EXPECT_TRUE(u.freeBonusActive);
    EXPECT_TRUE(u.doubleWinPayout);
    EXPECT_FLOAT_EQ(u.doubleWinPayoutTimer, 187.25f);
    EXPECT_EQ(u.interstitialBonusCounter, 1);
    EXPECT_TRUE(u.isMoreBonus);
    EXPECT_EQ(u.tempBonusFrequency, 2);
    EXPECT_FLOAT_EQ(u.moreBonusTimer, 75.5f);
    EXPECT_TRUE(u.isMoreScatter);
    EXPECT_EQ(u.tempScatterFrequency, 1);
    EXPECT_FLOAT_EQ(u.moreScatterTimer, 12.25f);

    // The pause and the resume each cancel reminder 1 before scheduling it again, which makes four
    // calls and leaves a single reminder pending.
    EXPECT_EQ(run.notifications->calls, (std::vector<std::string>{"cancel 1", "schedule 1", "cancel 1", "schedule 1"}));
    // Both delays are 48 hours: 48 * 3600 = 172800 seconds.
    const LocalNotification expected{
        .id = 1,
        .firstDelaySeconds = 172800,
        .periodSeconds = 172800,
        .title = "Sundral Slots",
        .text = "Your bonus is ready, click here to collect",
        .accent = {255, 68, 68, 255},
        .sound = true,
        .vibrate = true,
        .lights = true,
        .smallIcon = "notify_icon_small",
        .largeIcon = "app_icon",
    };
    ASSERT_EQ(run.notifications->scheduled.count(1), 1u);
    EXPECT_EQ(run.notifications->scheduled.at(1), expected);
}

TEST(UserDataPrefs, BooleansAreStoredAsOneOrZeroAndOnlyAStoredOneReadsTrue) {
    Launch run;
    UserData& u = run.Start();
    u.SetBoolPrefs("Flag", true);
    EXPECT_EQ(run.store->GetInt("Flag"), 1);
    u.SetBoolPrefs("Flag", false);
    EXPECT_EQ(run.store->GetInt("Flag"), 0);
    // Written straight to the store, since SetBoolPrefs can't produce 2 or -1. Both must read
    // false: the test is equality with 1, not "anything but zero".
    for (int stored : {1, 0, 2, -1}) {
        run.store->SetInt("Flag", stored);
        EXPECT_EQ(u.GetBoolPrefs("Flag"), stored == 1) << stored;
    }
    EXPECT_FALSE(u.GetBoolPrefs("NeverWritten"));
}

// One app run on the shared folder; returns whether the rate-us prompt was due.
bool LaunchIsDue(const std::filesystem::path& dir, bool acceptPrompt = false) {
    Launch run(dir);
    UserData& u = run.Start();
    const bool due = u.review;
    if (due && acceptPrompt) {
        // what the slot machine does when the player accepts
        u.rateusactive = true;
        // The raised counter is what acceptance leaves for later launches. It is put in the store
        // here because this UserData ends with the run.
        u.counterrateUs += 10;
        run.store->SetInt(kRateUsCounter, u.counterrateUs);
    }
    // The run is shut down before the next call opens a launch on the same folder, so the count
    // passes from launch to launch through the stored data alone.
    run.h.engine().Shutdown();
    return due;
}

TEST(UserDataRateUs, ThePromptIsDueOnTheThirdLaunchAndEveryFifthAfterIt) {
    SharedDataDir dir;
    std::vector<int> due;
    for (int launch = 1; launch <= 14; ++launch)
        if (LaunchIsDue(dir.path())) due.push_back(launch);
    // The first prompt comes at launch 3, then 3 + 5 = 8 and 8 + 5 = 13; the next would be 18,
    // beyond the 14 launches made.
    EXPECT_EQ(due, (std::vector<int>{3, 8, 13}));
}

TEST(UserDataRateUs, ThePromptIsNeverDueAgainOnceAccepted) {
    SharedDataDir dir;
    std::vector<int> due;
    // Twenty launches reach past 8, 13 and 18, where the prompt would have come back had it not
    // been accepted at launch 3.
    for (int launch = 1; launch <= 20; ++launch)
        if (LaunchIsDue(dir.path(), /*acceptPrompt=*/true)) due.push_back(launch);
    EXPECT_EQ(due, (std::vector<int>{3}));
}

TEST(UserDataDates, TheFreeBonusStampIsStoredAsThePackedLocalTimeAndReadBackOnTheNextLaunch) {
    SharedDataDir dir;
    DateTime collected;
    {
        Launch run(dir.path());
        UserData& u = run.Start();
        // 2018-05-25 12:00:00 UTC as a local time packs with the top bit set
        EXPECT_EQ(run.store->GetString(kLastFreeBonus), "-8586743572854775808");
        EXPECT_EQ(u.lastFreeBonus, "-8586743572854775808");

        // One hour is 36,000,000,000 ticks of 100 ns, exactly the difference between the two
        // packed numbers. Without the top bit the first is 636628464000000000, the ticks of the
        // UTC time, so the expected text doesn't depend on the machine's time zone.
        run.clock->Advance(TimeSpan::FromHours(1));
        u.setLastFreeBonus();
        collected = u.lastFreeBonusDate;
        EXPECT_EQ(collected.kind, DateTimeKind::Local);
        EXPECT_EQ(run.store->GetString(kLastFreeBonus), "-8586743536854775808");
        EXPECT_EQ(u.lastFreeBonus, "-8586743536854775808");
    }
    // This launch is an hour later than the collection, so a stamp made anew at start would differ
    // from the one expected to be kept.
    Launch next(dir.path(), TestEpoch() + TimeSpan::FromHours(2));
    UserData& u = next.Start();
    EXPECT_EQ(u.lastFreeBonusDate, collected);
    EXPECT_EQ(next.store->GetString(kLastFreeBonus), "-8586743536854775808") << "a readable stamp is kept";
}

TEST(UserDataDates, ADamagedFreeBonusStampIsReplacedByTheCurrentTimeAndNeverGrantsTheBonusEarly) {
    const DateTime now = TestEpoch();
    struct Case {
        const char* what;
        std::string stored;
        bool replaced;
        bool readyAtOnce;
    };
    // The cases fail at different steps: "12abc" would pass as 12 if parsing stopped at the first
    // letter, the 23-digit number overflows, and the date a year ahead parses well but lies after
    // the launch's clock. The last row shows that a valid old stamp is left alone.
    const Case cases[] = {
        {"not a number", "garbage", true, false},
        {"a number with trailing text", "12abc", true, false},
        {"beyond 64 bits", "99999999999999999999999", true, false},
        {"a date a year ahead", PackedDateTimeText(ToLocalTime(now + TimeSpan::FromHours(24 * 365))), true, false},
        {"a readable stamp four hours old", PackedDateTimeText(ToLocalTime(now - TimeSpan::FromHours(4))), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SharedDataDir dir;
        {
            // Start() is not called, so no profile is made and the folder holds just these two
            // keys. The balance of 500 also tells a kept profile from a first run, which would
            // have 1000.
            Launch setup(dir.path());
            setup.store->SetFloat(kCoins, 500);
            setup.store->SetString(kLastFreeBonus, c.stored);
        }
        Launch run(dir.path(), now);
        UserData& u = run.Start();
        EXPECT_FLOAT_EQ(u.coins, 500) << "the balance is untouched";
        const std::string expected = c.replaced ? PackedDateTimeText(run.clock->NowLocal()) : c.stored;
        EXPECT_EQ(run.store->GetString(kLastFreeBonus), expected);
        EXPECT_EQ(u.lastFreeBonus, expected);
        EXPECT_EQ(run.h.log().Contains("LastFreeBonus"), c.replaced) << "the replacement is logged";
        // Six seconds of frames let the profile act on the stamp: the four-hour-old one makes the
        // bonus active, a replaced one counts from now and does not.
        run.h.StepSeconds(6);
        EXPECT_EQ(u.freeBonusActive, c.readyAtOnce);
    }
}

TEST(UserDataPrefs, AValueStoredUnderAnotherTypeIsReadThroughThatType) {
    SharedDataDir dir;
    {
        Launch setup(dir.path());
        setup.store->SetInt(kCoins, 750);
        setup.store->SetFloat(kLevel, 3);
        setup.store->SetString(kExperience, "4200.5");
        // These thresholds are the ones that belong to level 3, and 4200.5 lies between 4000 and
        // 7000, so the level read back is not altered by a level-up.
        setup.store->SetFloat(kLastLevelExperience, 4000);
        setup.store->SetFloat(kExperienceToLevel, 7000);
    }
    Launch run(dir.path());
    UserData& u = run.Start();
    EXPECT_FLOAT_EQ(u.coins, 750);
    EXPECT_EQ(u.level, 3);
    EXPECT_FLOAT_EQ(u.experience, 4200.5f);
}

TEST(UserDataServices, OnTheEnginesStandInServicesTheProfilePlaysOnInMemory) {
    // A bare harness is used instead of Launch, which would put its own store, notifications and
    // clock into the engine.
    SceneHarness h;
    h.LoadScene("Plumtide", [](Scene&) {});
    UserData& u = EnsureUserData(h.engine());
    h.Step();
    EXPECT_FLOAT_EQ(u.coins, 1000) << "a first run in memory";
    EXPECT_EQ(u.level, 1);

    u.AddCoins(50, false, 0);
    u.currentBet = 4;
    h.engine().SetPaused(true);
    u.coins = 0;
    u.currentBet = 0;
    h.engine().SetPaused(false);
    // 1000 + 50 comes back after being overwritten with 0, so the default preferences must hold
    // values between pause and resume.
    EXPECT_FLOAT_EQ(u.coins, 1050);
    EXPECT_FLOAT_EQ(u.currentBet, 4);
    h.StepSeconds(6);
    // The same six seconds that activate the bonus for a four-hour-old stamp leave it inactive
    // here, as a first run is stamped with the current time.
    EXPECT_FALSE(u.freeBonusActive);
}

}  // namespace
}  // namespace sundral::test
