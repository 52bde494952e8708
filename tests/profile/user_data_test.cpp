// The profile's creation and frames: the first run, later launches, the free-bonus check, the
// level-up rule and the experience bar, the balance count-up, and the double-win payout.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/number_text.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "profile/pref_keys.h"
#include "tests/profile/profile_world.h"

namespace sundral::test {
namespace {

using namespace prefkeys;

// Stands in for the slot machine on the object "SlotCamera": counts the free-bonus offers.
class SlotCameraProbe : public Behaviour {
public:
    int offers = 0;
    void ShowCollectBonus() { ++offers; }
    // Calls sent by name find their method through this table, so the string has to match the name
    // the sender uses. The table is static because a pointer to it is returned.
    const CallTable* Calls() const override {
        static const CallTable table = CallTable::Of<SlotCameraProbe>({{"ShowCollectBonus", &SlotCameraProbe::ShowCollectBonus}});
        return &table;
    }
};

// An empty ref gives a marker text, so a missing label fails its comparison with a readable
// message and is never dereferenced.
std::string Label(const Ref<TextMesh>& label) { return label ? label->text : "<no label>"; }

TEST(UserDataCreation, TheFirstLaunchWritesTheFirstRunSetAndStampsTheFreeBonusWithTheCurrentTime) {
    Launch run;
    UserData& u = run.Start();
    Prefs& store = *run.store;

    EXPECT_FLOAT_EQ(store.GetFloat(kCoins), 1000);
    EXPECT_EQ(store.GetInt(kLevel), 1);
    // A value of 0 would not prove that the key was written, so its presence is checked apart from
    // its value.
    EXPECT_TRUE(store.HasKey(kExperience));
    EXPECT_FLOAT_EQ(store.GetFloat(kExperience), 0);
    EXPECT_TRUE(store.HasKey(kLastLevelExperience));
    EXPECT_FLOAT_EQ(store.GetFloat(kExperienceToLevel), 1000);
    EXPECT_EQ(store.GetInt(kBonusGame), 5);
    EXPECT_TRUE(store.HasKey(kInterstitialCounter));
    // launch 1 has been counted: the next one is number 2
    EXPECT_EQ(store.GetInt(kReviewCounter), 2);
    EXPECT_EQ(store.GetInt(kRateUsCounter), 1);
    // The expected text is built from the run's own clock with the packing helper, so no fixed
    // date is baked into the test.
    EXPECT_EQ(store.GetString(kLastFreeBonus), PackedDateTimeText(run.clock->NowLocal()));

    // The balance and the displayed balance start equal, so no count-up runs at launch.
    EXPECT_FLOAT_EQ(u.coins, 1000);
    EXPECT_FLOAT_EQ(u.fluxCoins, 1000);
    EXPECT_EQ(u.level, 1);
    EXPECT_FLOAT_EQ(u.experienceToLevel, 1000);
    EXPECT_EQ(u.bonusGame, 5);
    EXPECT_FALSE(u.review);
    EXPECT_EQ(Label(u.coinText), "1000");
    EXPECT_EQ(Label(u.levelText), "1");
    EXPECT_EQ(Label(u.expText), "0 / 1000");
    // first-frame values
    EXPECT_EQ(u.nextDoubleWinPopup, 300);
    EXPECT_EQ(u.counterDoubleWin, 200);
    EXPECT_EQ(u.nextBonus, 30);
    EXPECT_TRUE(u.doubleWinEnabled);
    ASSERT_TRUE(u.betScore && u.wheelScore && u.memoryScore);

    const auto& log = run.h.log();
    std::vector<std::string> order{"UserData awake", "User prefs loaded", "Rate Us 1", "ReviewCounter 1",
                                   "Notification set", "UserData variable"};
    // `at` moves on only when the next expected line turns up, so unrelated lines in between are
    // ignored but the order is enforced. If "Rate Us 1" never came, `at` would stay at 2 and the
    // message would name it.
    size_t at = 0;
    for (const auto& line : log.Lines())
        if (at < order.size() && line.text == order[at]) ++at;
    EXPECT_EQ(at, order.size()) << "creation log line missing or out of order: " << (at < order.size() ? order[at] : "");
}

// Both launches share one folder, and the first is shut down and destroyed before the second opens
// it. 1000 + 500 coins gives 1500; 1200 experience passes 1000, which gives level 2 with the next
// threshold at 4000.
TEST(UserDataCreation, ALaterLaunchReadsTheStoredProgressAndLeavesItAsItWas) {
    SharedDataDir dir;
    {
        Launch first(dir.path());
        UserData& u = first.Start();
        u.AddCoins(500, false, 0);
        u.AddExperience(1200);
        // Set in memory only, so reading 2 back in the second launch shows that quitting saves the
        // bet.
        u.currentBet = 2;
        first.h.engine().Shutdown();
        EXPECT_TRUE(first.h.log().Contains("User on quit save prefs"));
    }
    Launch second(dir.path());
    UserData& u = second.Start();
    EXPECT_FLOAT_EQ(u.coins, 1500);
    EXPECT_FLOAT_EQ(u.fluxCoins, 1500);
    EXPECT_EQ(u.level, 2);
    EXPECT_FLOAT_EQ(u.experience, 1200);
    EXPECT_FLOAT_EQ(u.lastLevelExperience, 1000);
    EXPECT_FLOAT_EQ(u.experienceToLevel, 4000);
    EXPECT_FLOAT_EQ(u.currentBet, 2);
    // The recorded writes are searched because the values alone could not show a rewrite: a
    // first-run set followed by a restore would read the same.
    EXPECT_EQ(std::count(second.prefs->writes.begin(), second.prefs->writes.end(), "SetInt Level"), 0)
        << "the first-run set was written again";
}

// Each test gets a fresh first launch: 1000 coins, level 1. `u` points into `run` and is valid
// only while that lives.
class UserDataFrames : public ::testing::Test {
protected:
    Launch run;
    UserData* u = nullptr;
    void SetUp() override { u = &run.Start(); }
};

TEST_F(UserDataFrames, TheFreeBonusBecomesReadyOnlyWhenMoreThanThreeHoursHavePassed) {
    auto& camera = run.h.engine().scene().CreateObject("SlotCamera").AddComponent<SlotCameraProbe>();
    run.h.Step();

    // the first check comes about 0.4 s after creation, then every 5 s
    run.h.StepSeconds(0.5);
    EXPECT_TRUE(run.h.log().Contains("Seconds since the last free bonus: 0"));

    // Exactly three hours, and the limit is exclusive. Stepping must leave this clock alone, or
    // the 6 stepped seconds would already carry it past 10800. Those 6 seconds are there to cover
    // one 5 s check.
    run.clock->Advance(TimeSpan::FromSeconds(10800));
    run.h.StepSeconds(6);
    EXPECT_FALSE(u->freeBonusActive) << "ready at exactly the period";
    EXPECT_EQ(camera.offers, 0);

    // 10801 s is the first whole second past the limit.
    run.clock->Advance(TimeSpan::FromSeconds(1));
    run.h.StepSeconds(6);
    EXPECT_TRUE(u->freeBonusActive);
    EXPECT_EQ(camera.offers, 1);
    // Twenty seconds would hold about four more checks, so a check that kept running would raise
    // the count.
    run.h.StepSeconds(20);
    EXPECT_EQ(camera.offers, 1) << "no further checks once the bonus is ready";

    // collecting starts the next period from now
    u->setLastFreeBonus();
    // The test lowers the flag by hand, so that a later true could come only from a new check
    // against the new stamp.
    u->freeBonusActive = false;
    run.clock->Advance(TimeSpan::FromSeconds(10800));
    run.h.StepSeconds(6);
    EXPECT_FALSE(u->freeBonusActive);
}

TEST_F(UserDataFrames, AReadyFreeBonusWithoutASlotMachineInTheSceneIsOnlyFlagged) {
    // No "SlotCamera" object is made here. The flag must still rise, and the offer must not be
    // sent to a missing receiver.
    run.clock->Advance(TimeSpan::FromHours(4));
    run.h.StepSeconds(6);
    EXPECT_TRUE(u->freeBonusActive);
    EXPECT_FALSE(run.h.log().Contains("ShowCollectBonus has no receiver"));
}

TEST_F(UserDataFrames, ExperienceRaisesAtMostOneLevelPerCallAndTheBarShowsProgressWithinTheLevel) {
    SpriteRenderer* bar = u->expBar.Get();
    ASSERT_NE(bar, nullptr);
    const float barHeight = bar->transform().localScale.y;

    // Rows run in order on one profile, so experience builds up as 999, 1000, 5000, 5000. Reaching
    // a threshold exactly counts as a level-up. The bar width is (experience - lastLevel) /
    // (toLevel - lastLevel) * 34; at 5000 that is 1000 / 3000 * 34, about 11.33.
    struct Step {
        float add;
        int level;
        float lastLevel, toLevel, barScale;
    };
    // 5000 crosses 1000 and 4000 in one call: one level now, the next on the following call
    const Step steps[] = {
        {999, 1, 0, 1000, 999.0f / 1000 * 34},
        {1, 2, 1000, 4000, 0},
        {4000, 3, 4000, 7000, 1000.0f / 3000 * 34},
        {0, 3, 4000, 7000, 1000.0f / 3000 * 34},
    };
    for (const Step& s : steps) {
        // AddExperience raises this flag on a level-up, so it is lowered to give each row the same
        // start.
        u->isNextLevel = false;
        u->AddExperience(s.add);
        SCOPED_TRACE("after adding " + std::to_string(s.add) + ", experience " + std::to_string(u->experience));
        EXPECT_EQ(u->level, s.level);
        EXPECT_FLOAT_EQ(u->lastLevelExperience, s.lastLevel);
        EXPECT_FLOAT_EQ(u->experienceToLevel, s.toLevel);
        EXPECT_NEAR(bar->transform().localScale.x, s.barScale, 1e-3);
        EXPECT_FLOAT_EQ(bar->transform().localScale.y, barHeight);
        // Progress must reach the store within the call itself; nothing here saves or quits first.
        EXPECT_FLOAT_EQ(run.store->GetFloat(kExperience), u->experience);
        EXPECT_EQ(run.store->GetInt(kLevel), s.level);
        EXPECT_FLOAT_EQ(run.store->GetFloat(kExperienceToLevel), s.toLevel);
    }
    EXPECT_EQ(Label(u->expText), "5000 / 7000");
    EXPECT_EQ(Label(u->levelText), "3");
}

TEST_F(UserDataFrames, ExperienceCrossingTwoThresholdsLevelsUpOnceAndAgainOnTheNextCall) {
    // One call gives one level even though 5000 also passes 4000. The plain bar ratio would be
    // (5000 - 1000) / (4000 - 1000), about 1.33, hence the cap at full scale.
    u->AddExperience(5000);
    EXPECT_EQ(u->level, 2);
    EXPECT_TRUE(u->isNextLevel);
    EXPECT_FLOAT_EQ(u->experienceToLevel, 4000);
    EXPECT_FLOAT_EQ(u->expBar->transform().localScale.x, UserData::kExpBarFullScale)
        << "past the threshold the bar stays full inside its frame";
    u->isNextLevel = false;
    // The leftover experience is judged again on this call: 5010 is past 4000, so level 3 follows
    // from only 10 more.
    u->AddExperience(10);
    EXPECT_EQ(u->level, 3);
    EXPECT_TRUE(u->isNextLevel);
    EXPECT_FLOAT_EQ(u->lastLevelExperience, 4000);
    EXPECT_FLOAT_EQ(u->experienceToLevel, 7000);
}

TEST_F(UserDataFrames, ACountedWinRunsTheLabelUpOverSeveralFramesAndStopsExactlyOnTheBalance) {
    u->AddCoins(2000, true, 1);
    EXPECT_FLOAT_EQ(run.store->GetFloat(kCoins), 3000) << "the balance is stored at once";
    EXPECT_EQ(Label(u->coinText), "1000");

    std::vector<float> shown;
    // The predicate also records the displayed balance each time it is called. Exact float
    // equality is intended: a count-up that overshot 3000 or stopped just short would use up the
    // 2000-frame limit.
    ASSERT_TRUE(run.h.StepUntil([&] {
        shown.push_back(u->fluxCoins);
        return u->fluxCoins == u->coins;
    }, 2000));
    EXPECT_GT(shown.size(), 4u) << "the count-up should take several frames";
    // Strictly rising samples rule out a stalled frame, and the upper bound rules out an
    // overshoot.
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_GT(shown[i], shown[i - 1]) << "frame " << i;
        EXPECT_LE(shown[i], 3000);
    }
    // it accelerates: the last step is larger than the first
    EXPECT_GT(shown[shown.size() - 1] - shown[shown.size() - 2], shown[1] - shown[0]);
    EXPECT_EQ(Label(u->coinText), "3000");
}

TEST_F(UserDataFrames, LowerBalancesShowAtOnceAndAnUncountedWinJumps) {
    // `framesToShow` is the number of frames stepped before the label is checked; 0 means that the
    // call itself must update the display.
    struct Case {
        const char* what;
        std::function<void(UserData&)> act;
        float expected;
        int framesToShow;
    };
    const Case cases[] = {
        {"a loss counted", [](UserData& p) { p.AddCoins(-300, true, 1); }, 700, 1},
        {"a loss uncounted", [](UserData& p) { p.AddCoins(-300, false, 1); }, 700, 1},
        {"a bet taken in memory", [](UserData& p) { p.coins -= 300; }, 700, 1},
        {"a win uncounted", [](UserData& p) { p.AddCoins(250, false, 2); }, 1250, 0},
        // raised without AddCoins, so with no count-up speed: shown at once rather than never
        {"a raise without AddCoins", [](UserData& p) { p.coins += 500; }, 1500, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one profile, so the count-up speed is cleared as well as the balances. A
        // speed left by an earlier case would make the raise without AddCoins count up instead of
        // jumping.
        u->coins = u->fluxCoins = 1000;
        u->incrementMuliplier = 0;
        u->fluxInc = 0;
        c.act(*u);
        run.h.Step(c.framesToShow);
        EXPECT_FLOAT_EQ(u->fluxCoins, c.expected);
        EXPECT_EQ(Label(u->coinText), WholeNumberText(c.expected));
    }
}

TEST_F(UserDataFrames, TheDoubleWinPayoutRunsFiveMinutesOfGameTime) {
    u->SetDoubleWinPayout();
    EXPECT_TRUE(run.h.log().Contains("DoubleWinPayout set"));
    EXPECT_FLOAT_EQ(u->doubleWinPayoutTimer, 300);
    // 299 s and then 300.5 s lie on either side of the 300 s limit, with enough margin that summed
    // frame times cannot tip the result.
    run.h.StepSeconds(299);
    EXPECT_TRUE(u->doubleWinPayout);
    run.h.StepSeconds(1.5);
    EXPECT_FALSE(u->doubleWinPayout);
    EXPECT_EQ(run.h.log().Count("DoubleWinPayout reset"), 1u);
}

TEST_F(UserDataFrames, TheGameReachesTheProfileOperationsByName) {
    EXPECT_EQ(u->ClassName(), "UserData");
    u->gameObject().SendMessage("SetDoubleWinPayout");
    EXPECT_TRUE(u->doubleWinPayout);
    u->coins = 4321;
    u->gameObject().SendMessage("SavePrefs");
    EXPECT_FLOAT_EQ(run.store->GetFloat(kCoins), 4321);
    // The label shows `fluxCoins`, so it is set along with the balance to keep a count-up out of
    // the check.
    u->fluxCoins = 4321;
    u->Invoke("UpdateUserInfo");
    run.h.Step();
    EXPECT_EQ(Label(u->coinText), "4321");
    // This line would be logged for a name the profile does not offer, so its absence covers the
    // three names used above.
    EXPECT_FALSE(run.h.log().Contains("has no operation"));
}

}  // namespace
}  // namespace sundral::test
