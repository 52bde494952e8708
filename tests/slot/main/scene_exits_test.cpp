// The slot machine's exits: the four external games leave after the 4 s announcement with their
// carrier reset, the machine's data saved, their flag set and the player's displays hidden, and
// what a game leaves in its carrier is credited on the way back; the double-up game takes the
// win as its stake and gives back what it leaves; the leaderboard carries nothing; the free bonus
// blinks until it is collected; a game whose scene is missing is skipped.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/clock.h"
#include "core/number_text.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "flow/bonus_placeholders.h"
#include "flow/lobby_scene.h"
#include "flow/scene_names.h"
#include "profile/carriers.h"
#include "profile/pref_keys.h"
#include "tests/slot/main/machine_world.h"
#include "tests/support/press_object.h"

namespace sundral {
namespace {

using test::MachineWorld;

// The profile's ads manager as the machine reaches it: counts the calls by name.
class AdsProbe : public Behaviour {
public:
    int interstitials = 0;
    void ShowInterstitial() { ++interstitials; }
    const CallTable* Calls() const override {
        // The table is a function-local static, so it is built on the first call and the pointer
        // handed out stays valid for later callers.
        static const CallTable table = CallTable::Of<AdsProbe>({{"ShowInterstitial", &AdsProbe::ShowInterstitial}});
        return &table;
    }
    std::string_view ClassName() const override { return "AdsProbe"; }
};

// A destination scene that stays until the test leaves it: it then writes its result into the
// carrier its game reports through and loads the machine again, as the games do.
class ProbeDestination : public Behaviour {
public:
    // May be empty, as it is for the leaderboard; Leave then loads the machine without touching a
    // carrier.
    std::function<void(RunState&, float)> write;
    // The carrier is written before the load is requested, so the amount is already in the run
    // state when the machine's scene comes up and looks for it.
    void Leave(float amount) {
        if (write) write(engine().runState, amount);
        engine().LoadScene(DefData::mainScene);
    }
    std::string_view ClassName() const override { return "ProbeDestination"; }
};

// One external game as the tests see it. The carrier is reached through functions because the
// games use different carrier classes, and two of them share one.
struct Game {
    std::string_view scene;
    // the rotation before the trigger
    int rotation;
    // Reads the amount now in the carrier; `write` below fills that same carrier, and `flag` reads
    // the profile's mark for a visit to the game.
    std::function<float(RunState&)> carrier;
    std::function<void(RunState&, float)> write;
    std::function<bool(const UserData&)> flag;
};

// Rotations 1 to 4 in order. The dice row uses MemoryScore and isMemoryScene just as the memory
// row does, so those two games can be told apart by scene name but not by carrier or flag.
const Game kGames[] = {
    {scenes::kWheel, 1, [](RunState& r) { return WheelScore(r).getCoins(); },
     [](RunState& r, float v) { WheelScore(r).setCoins(v); }, [](const UserData& p) { return p.isWheelScene; }},
    {scenes::kMemory, 2, [](RunState& r) { return MemoryScore(r).getCoins(); },
     [](RunState& r, float v) { MemoryScore(r).setCoins(v); }, [](const UserData& p) { return p.isMemoryScene; }},
    {scenes::kDice, 3, [](RunState& r) { return MemoryScore(r).getCoins(); },
     [](RunState& r, float v) { MemoryScore(r).setCoins(v); }, [](const UserData& p) { return p.isMemoryScene; }},
    {scenes::kHorseRace, 4, [](RunState& r) { return BetScore(r).getCoins(); },
     [](RunState& r, float v) { BetScore(r).setCoins(v); }, [](const UserData& p) { return p.isHorceRace; }},
};

// The machine's scene with a probe under each destination's name (the double-up game writes its
// amount to BetScore, the leaderboard nothing) and an ads probe on the profile.
class ExitWorld : public MachineWorld {
public:
    // The base class has built the machine by the time this body runs, so the probes matter for
    // later loads. `player` has to be set before the first unqualified profile() call, which
    // dereferences it.
    explicit ExitWorld(test::HarnessOptions options = {.seed = 20261223}) : MachineWorld(options) {
        for (const Game& g : kGames) RegisterProbe(g.scene, g.write);
        RegisterProbe(scenes::kDoubleUp, [](RunState& r, float v) { BetScore(r).setCoins(v); });
        RegisterProbe(scenes::kLeaderboard, nullptr);
        // The qualified name is needed: the profile() of this class hides the inherited one and
        // would read `player` while it is still empty.
        player = MachineWorld::profile();
        ads = profile().gameObject().AddComponent<AdsProbe>();
        profile().ads = *ads;
        MakeRich(10000);
    }
    void RegisterProbe(std::string_view scene, std::function<void(RunState&, float)> write) {
        // `write` is captured by value because the builder runs when the scene is loaded, long
        // after this call has returned.
        h.engine().scenes.Register(std::string(scene), [write](Scene& s) {
            s.CreateObject("Probe").AddComponent<ProbeDestination>().write = write;
        });
    }
    // the kept profile, also while another scene is loaded
    UserData& profile() { return *player; }
    RunState& run() { return h.engine().runState; }
    std::string_view SceneName() { return h.engine().scene().name(); }
    // Leaves the probe scene with `amount` and runs the machine's first frame.
    void LeaveProbe(float amount) {
        // A failed assertion returns from this helper but not from the test that called it, so the
        // checks after a LeaveProbe call still run and may report follow-on failures.
        auto* probe = h.FindBehaviour<ProbeDestination>("Probe");
        ASSERT_NE(probe, nullptr) << "in " << SceneName();
        probe->Leave(amount);
        h.Step(2);
        ASSERT_EQ(SceneName(), "Plumtide");
    }
    // Starts the game after `rotation` the way a bonus trigger does.
    void Trigger(int rotation) {
        // CallBonus itself moves the rotation on by one: Trigger(1) starts the wheel and leaves
        // bonusGame at 2. The pending state is set by hand because no spin has produced it here.
        profile().bonusGame = rotation;
        slots().tempBonusState = 3;
        slots().CallBonus();
    }
    std::string TotalWinText() { return h.Find("TotalWinText")->GetComponent<TextMesh>()->text; }
    bool DisplaysShown() {
        UserData& p = profile();
        return p.objCoinInfo->IsActiveSelf() && p.objExpInfo->IsActiveSelf() && p.objLevelInfo->IsActiveSelf();
    }
    // Not the negation of DisplaysShown: with one display hidden and two shown, both functions
    // return false, so a partial change fails whichever check is made.
    bool DisplaysHidden() {
        UserData& p = profile();
        return !p.objCoinInfo->IsActiveSelf() && !p.objExpInfo->IsActiveSelf() && !p.objLevelInfo->IsActiveSelf();
    }

    // Held here because the profile outlives the machine's scene, while slots() has to be asked
    // again after a load.
    Ref<UserData> player;
    Ref<AdsProbe> ads;
};

// Four games times three amounts gives twelve runs, each in a new world so that no flag, carrier
// or ad count is left from the run before.
TEST(SceneExits, EachExternalGameLeavesAfterFourSecondsAndItsCarriedAmountIsCreditedOnTheWayBack) {
    for (const Game& g : kGames) {
        // A win, nothing and a loss: from 10000 coins the balance must end at 10250, 10000 and
        // 9700, so a negative carrier is taken off rather than ignored.
        for (float amount : {250.0f, 0.0f, -300.0f}) {
            SCOPED_TRACE(std::string(g.scene) + " with " + std::to_string(int(amount)));
            ExitWorld w;
            UserData& p = w.profile();
            // A leftover amount and a raised bet flag are planted first; without them the later
            // checks for an empty carrier and a lowered flag would pass even if leaving reset
            // nothing.
            g.write(w.run(), 999);
            BetScore::Class(w.run()).isBetGame = true;
            const float before = p.coins;

            w.Trigger(g.rotation);
            EXPECT_EQ(p.bonusGame, g.rotation + 1);
            EXPECT_TRUE(p.inBonusGame);
            EXPECT_TRUE(p.inExternalBonusGame);
            // The three waits add up to 3.2, 3.9 and 4.1 s, so the last two stand just before and
            // just after the 4 s mark.
            w.h.StepSeconds(3.2);
            EXPECT_EQ(w.slots().tempBonusState, 0) << "spent when the announcement ends";
            w.h.StepSeconds(0.7);
            EXPECT_EQ(w.SceneName(), "Plumtide") << "still announcing";
            EXPECT_FALSE(p.dataSaved);
            w.h.StepSeconds(0.2);
            ASSERT_EQ(w.SceneName(), g.scene);
            EXPECT_FLOAT_EQ(g.carrier(w.run()), 0) << "the carrier starts empty";
            if (g.scene == scenes::kHorseRace) {
                EXPECT_FALSE(BetScore::Class(w.run()).isBetGame);
            }
            EXPECT_TRUE(p.dataSaved);
            EXPECT_TRUE(g.flag(p));
            EXPECT_TRUE(w.DisplaysHidden());

            w.LeaveProbe(amount);
            EXPECT_FLOAT_EQ(p.coins, before + amount);
            EXPECT_FLOAT_EQ(w.slots().totalPayout, amount);
            EXPECT_EQ(w.TotalWinText(), amount == 0 ? "" : FloatText(amount)) << "TotalWin shows it";
            EXPECT_FALSE(g.flag(p));
            EXPECT_FALSE(p.inBonusGame);
            EXPECT_FALSE(p.inExternalBonusGame);
            EXPECT_TRUE(w.DisplaysShown());
            EXPECT_EQ(w.ads->interstitials, 1);
            // The shown balance runs after the real one; at 60 frames a second this allows it ten
            // seconds to arrive.
            ASSERT_TRUE(w.h.StepUntil([&] { return p.fluxCoins == p.coins; }, 60 * 10)) << "the balance counts there";
        }
    }
}

TEST(SceneExits, ALaunchDuringABonusGameOrIntoAMissingSceneStaysButTheRotationMovesOn) {
    struct Case {
        const char* name;
        std::function<void(ExitWorld&)> set;
        // Whether tempBonusState is still 3 after the call; in the other cases it is spent
        // although no game starts.
        bool triggerKept;
    };
    const Case cases[] = {
        {"a bonus game runs", [](ExitWorld& w) { w.profile().inBonusGame = true; }, false},
        {"the scene is missing", [](ExitWorld& w) { w.h.engine().scenes = SceneRegistry{}; }, false},
        // the spin under way settles its own trigger when it ends
        {"a spin is under way", [](ExitWorld& w) { w.slots().spinning = true; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExitWorld w;
        UserData& p = w.profile();
        // A marker value: had the launch gone ahead, the wheel's carrier would have been reset to
        // 0 instead of still holding 77.
        WheelScore(w.run()).setCoins(77);
        c.set(w);
        // Read after the case is set up, since the first case raises this flag itself and it must
        // then stay raised.
        const bool wasInBonus = p.inBonusGame;
        w.Trigger(1);
        EXPECT_EQ(p.bonusGame, 2);
        EXPECT_EQ(w.slots().tempBonusState, c.triggerKept ? 3 : 0);
        // Longer than the 4 s announcement, so a launch that was merely delayed would show up too.
        w.h.StepSeconds(5);
        EXPECT_EQ(w.SceneName(), "Plumtide");
        EXPECT_EQ(p.inBonusGame, wasInBonus);
        EXPECT_FALSE(p.inExternalBonusGame);
        EXPECT_FALSE(p.isWheelScene);
        EXPECT_FALSE(p.dataSaved);
        EXPECT_FLOAT_EQ(WheelScore(w.run()).getCoins(), 77);
        EXPECT_TRUE(w.DisplaysShown());
    }
}

TEST(SceneExits, AFreeSpinSeriesInterruptedByAGameGoesOnAfterTheReturn) {
    ExitWorld w;
    UserData& p = w.profile();
    // A series caught halfway: four free spins to go and 120 coins won so far, kept on the profile
    // and therefore able to survive the change of scene.
    p.scattersLeft = 4;
    p.scatterSpinning = true;
    p.totalFreeCoins = 120;
    w.Trigger(1);
    ASSERT_TRUE(w.h.StepUntil([&] { return w.SceneName() == scenes::kWheel; }, 60 * 5));
    EXPECT_EQ(p.scattersLeft, 4) << "the series was held while the game was announced";
    EXPECT_TRUE(p.scatterSpinning);
    w.LeaveProbe(250);
    // Fetched after the return because the load built a new machine; a reference taken before the
    // trip would point at the destroyed one.
    OlvarSlots& m = w.slots();
    ASSERT_TRUE(w.h.StepUntil([&] { return m.spinning; }, 60 * 5)) << "the next free spin starts by itself";
    EXPECT_EQ(p.scattersLeft, 3);
    // The return had set the payout to the game's 250; the next free spin replaces it with the 120
    // the series had gathered.
    EXPECT_FLOAT_EQ(m.totalPayout, 120) << "the series' total shows again from its next spin";
    EXPECT_TRUE(m.scatterObject->IsActiveSelf());
    EXPECT_EQ(m.background->GetComponent<SpriteRenderer>()->sprite, m.freeSpinBackgroundImage);
}

// ---- The double-up game and the leaderboard --------------------------------------------------

TEST(SceneExits, TheDoubleUpTakesTheWinAsItsStakeAndCreditsWhatTheGameLeaves) {
    // The stake is 40, so leaving 0 is a net loss of 40 and leaving 80 a net gain of 40: the
    // balance goes from 1000 to 960 and then to 960 or 1040.
    for (float left : {0.0f, 80.0f}) {
        SCOPED_TRACE(left);
        ExitWorld w;
        UserData& p = w.profile();
        OlvarSlots& m = w.slots();
        w.MakeRich(1000);
        m.totalPayout = 40;
        p.winDoubleBet = true;
        // Taken after MakeRich, so that the difference covers the double-up alone.
        const double grantedBefore = p.Ledger().granted;
        m.Double();
        w.h.Step();
        ASSERT_EQ(w.SceneName(), scenes::kDoubleUp);
        EXPECT_FLOAT_EQ(p.coins, 960);
        EXPECT_FLOAT_EQ(BetScore(w.run()).getCoins(), 40);
        // Score holds the balance from before the stake was taken, 1000, while the profile already
        // stands at 960.
        EXPECT_EQ(Score(w.run()).getCoins(), 1000);
        EXPECT_TRUE(p.isDoubleWinScene);
        EXPECT_FALSE(p.winDoubleBet);
        EXPECT_TRUE(p.dataSaved);
        EXPECT_TRUE(w.DisplaysShown()) << "the double-up game keeps the displays";

        w.LeaveProbe(left);
        EXPECT_FLOAT_EQ(p.coins, 960 + left);
        EXPECT_DOUBLE_EQ(p.Ledger().granted - grantedBefore, left - 40) << "the stake and the credit in the accounts";
        EXPECT_FLOAT_EQ(w.slots().totalPayout, left);
        EXPECT_FALSE(p.isDoubleWinScene);
        EXPECT_EQ(w.ads->interstitials, 0) << "only every third return";
    }
}

TEST(SceneExits, EveryThirdReturnFromTheDoubleUpShowsAnInterstitial) {
    ExitWorld w;
    UserData& p = w.profile();
    // The count lives on the profile and so carries over from one visit to the next; starting at
    // zero puts the ads on visits 3 and 6.
    p.interstitialCounter = 0;
    for (int visit = 1; visit <= 6; ++visit) {
        SCOPED_TRACE(visit);
        // slots() is called anew on each pass, since the previous trip replaced the machine.
        w.slots().totalPayout = 40;
        p.winDoubleBet = true;
        w.slots().Double();
        w.h.Step();
        ASSERT_EQ(w.SceneName(), scenes::kDoubleUp);
        w.LeaveProbe(0);
        // Integer division gives the running total: 0, 0, 1, 1, 1, 2 for visits 1 to 6.
        EXPECT_EQ(w.ads->interstitials, visit / 3);
    }
}

TEST(SceneExits, DoubleAndLeaderBoardHoldWhileAnythingPlaysAndDoubleWithoutAnOfferOnlyWritesTheCarriers) {
    struct Case {
        const char* name;
        std::function<void(ExitWorld&)> set;
        // True when nothing is playing. It decides both whether Double writes the carriers and
        // whether the leaderboard opens afterwards.
        bool writes;
    };
    const Case cases[] = {
        {"a spin", [](ExitWorld& w) { w.slots().spinning = true; }, false},
        {"a bonus game", [](ExitWorld& w) { w.profile().inBonusGame = true; }, false},
        {"free spins", [](ExitWorld& w) { w.profile().scatterSpinning = true; }, false},
        {"no offer", [](ExitWorld&) {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExitWorld w;
        UserData& p = w.profile();
        w.MakeRich(1000);
        w.slots().totalPayout = 40;
        c.set(w);
        w.slots().Double();
        w.h.Step();
        EXPECT_EQ(w.SceneName(), "Plumtide");
        // Even where the carriers are written, the balance stays whole: without an offer no stake
        // is taken.
        EXPECT_FLOAT_EQ(p.coins, 1000);
        EXPECT_FLOAT_EQ(BetScore(w.run()).getCoins(), c.writes ? 40 : 0);
        EXPECT_EQ(Score(w.run()).getCoins(), c.writes ? 1000 : 0);
        EXPECT_EQ(p.dataSaved, c.writes);

        w.slots().LeaderBoard();
        w.h.Step();
        EXPECT_EQ(w.SceneName(), c.writes ? scenes::kLeaderboard : "Plumtide");
    }
}

TEST(SceneExits, ADoubleUpWithoutItsSceneKeepsTheStake) {
    ExitWorld w;
    // Emptied after the world is built, so the machine runs normally and just the destination
    // cannot be found.
    w.h.engine().scenes = SceneRegistry{};
    UserData& p = w.profile();
    w.MakeRich(1000);
    w.slots().totalPayout = 40;
    p.winDoubleBet = true;
    w.slots().Double();
    w.h.Step();
    EXPECT_FLOAT_EQ(p.coins, 1000);
    EXPECT_TRUE(p.winDoubleBet) << "the offer stands";
    EXPECT_FALSE(p.isDoubleWinScene);
    EXPECT_TRUE(w.h.log().Contains("SLOT: no scene named \"Blackjack\" is registered"));
}

TEST(SceneExits, TheLeaderboardVisitCarriesTheWholeBalanceOutAndNothingBack) {
    ExitWorld w;
    UserData& p = w.profile();
    w.MakeRich(1234.9f);
    w.slots().totalPayout = 15;
    w.slots().LeaderBoard();
    w.h.Step();
    ASSERT_EQ(w.SceneName(), scenes::kLeaderboard);
    // The whole coins are carried and the fraction is cut off, not rounded: 1234.9 becomes 1234.
    // The balance itself keeps its fraction, as the check after the return shows.
    EXPECT_EQ(Score(w.run()).getCoins(), 1234);
    EXPECT_FLOAT_EQ(BetScore(w.run()).getCoins(), 15);
    EXPECT_FALSE(p.isDoubleWinScene || p.isWheelScene || p.isMemoryScene || p.isHorceRace);
    w.LeaveProbe(0);
    EXPECT_FLOAT_EQ(p.coins, 1234.9f);
    // BetScore was given 15 on the way out and the probe writes nothing over it, yet the return
    // credits none of it: no game's flag was raised.
    EXPECT_FLOAT_EQ(w.slots().totalPayout, 0);
    EXPECT_EQ(w.ads->interstitials, 0);
}

TEST(SceneExits, TheDoubleUpOfferBlinksEveryThreeTenthsAndEndsOnAnyReturn) {
    ExitWorld w;
    OlvarSlots& m = w.slots();
    machine::ButtonInfo& button = m.buttonInfo[8];
    m.totalPayout = 40;
    // The blink is started directly here, so the pair of looks it works with is filled in by hand
    // before the sequence begins.
    m.tempButtonUp = button.buttonUp;
    m.tempButtonDown = button.buttonDown;
    w.profile().winDoubleBet = true;
    m.StartSequence(m.BlinkWinBet());
    auto shown = [&] { return button.sprite->GetComponent<SpriteRenderer>()->sprite.get(); };
    std::vector<int> changes;
    Sprite* last = shown();
    // 80 frames hold four full periods of 18 frames. At least three changes are required, which
    // gives two gaps to measure; the wait before the first change is not checked.
    for (int frame = 1; frame <= 80; ++frame) {
        w.h.Step();
        if (shown() != last) changes.push_back(frame);
        last = shown();
    }
    ASSERT_GE(changes.size(), 3u);
    for (size_t i = 1; i < changes.size(); ++i) EXPECT_EQ(changes[i] - changes[i - 1], 18) << "0.3 s at 60 fps";

    m.LeaderBoard();
    w.h.Step();
    w.LeaveProbe(0);
    EXPECT_FALSE(w.profile().winDoubleBet) << "a fresh machine offers nothing";
    // Read through slots() again, because `m` and `button` belong to the machine that was unloaded
    // with the visit.
    EXPECT_FALSE(w.slots().buttonInfo[8].sprite->IsActiveSelf());
}

// ---- The periodic free bonus -----------------------------------------------------------------

// The lobby and the machine with a manual clock, the free bonus stamped at the clock's start.
class FreeBonusWorld {
public:
    // The preferences and the clock are installed before the lobby is loaded, so whatever the
    // lobby creates finds them and the bonus period counts from the manual clock's noon.
    FreeBonusWorld() : h(test::HarnessOptions{.seed = 99}) {
        prefs = SqlitePrefs::Open(h.dataDir() / "prefs.sqlite", h.log());
        h.engine().services.prefs = prefs;
        clock = std::make_shared<ManualClock>(*DateTime::FromCivil(2024, 3, 1, 12, 0, 0, DateTimeKind::Utc));
        h.engine().services.clock = clock;
        h.engine().scenes.Register(std::string(scenes::kPlumtide), BuildPlumtide);
        h.engine().scenes.Register(std::string(scenes::kLobby), BuildLobby);
        h.LoadScene(std::string(scenes::kLobby));
        h.Step();
    }
    UserData& profile() { return *h.engine().FindWithTag("Player")->GetComponent<UserData>(); }
    OlvarSlots& slots() { return *h.FindBehaviour<OlvarSlots>("SlotCamera"); }

    // Declared first, so it is built before the members that use its data directory and log, and
    // destroyed after them.
    test::SceneHarness h;
    std::shared_ptr<Prefs> prefs;
    std::shared_ptr<ManualClock> clock;
};

TEST(FreeBonus, ReadyInTheLobbyAfterThreeHoursItBlinksInTheMachineAndCollectingOpensThePickBonus) {
    FreeBonusWorld w;
    UserData& p = w.profile();
    // Stepping frames does not move the manual clock. The six seconds run below give the 5 s check
    // time to happen while the clock stays at exactly 10800 s.
    w.clock->Advance(TimeSpan::FromSeconds(10800));
    w.h.StepSeconds(6);
    EXPECT_FALSE(p.freeBonusActive) << "three hours exactly is not more than three hours";
    w.clock->Advance(TimeSpan::FromSeconds(1));
    w.h.StepSeconds(5.1);
    ASSERT_TRUE(p.freeBonusActive) << "checked every 5 s";

    w.h.LoadScene(std::string(scenes::kPlumtide));
    w.h.Step();
    OlvarSlots& m = w.slots();
    machine::ButtonInfo& button = m.buttonInfo[9];
    ASSERT_TRUE(button.sprite->IsActiveSelf());
    // Collects the distinct pictures seen, so the check does not depend on when in the blink the
    // watching starts.
    std::set<Sprite*> looks;
    for (int frame = 0; frame < 40; ++frame) {
        w.h.Step();
        looks.insert(button.sprite->GetComponent<SpriteRenderer>()->sprite.get());
    }
    EXPECT_EQ(looks, (std::set<Sprite*>{button.buttonUp.get(), m.collectBonusButtonUpLight.get()}));

    // during free spins the press does nothing and the button keeps blinking
    p.scatterSpinning = true;
    m.CollectBonus();
    EXPECT_TRUE(p.freeBonusActive);
    EXPECT_TRUE(button.sprite->IsActiveSelf());
    p.scatterSpinning = false;

    // Read before the clock moves on by a minute; without that step a stamp of the same instant
    // could not be told from the old one.
    const std::string stamp = w.prefs->GetString(prefkeys::kLastFreeBonus);
    w.clock->Advance(TimeSpan::FromSeconds(60));
    // The last place in the rotation: collecting wraps it from 5 to 1, and the pick bonus opens
    // with three picks.
    p.bonusGame = 5;
    ASSERT_TRUE(test::ClickObject(w.h, button.sprite->name));
    w.h.Step();
    EXPECT_FALSE(p.freeBonusActive);
    EXPECT_NE(w.prefs->GetString(prefkeys::kLastFreeBonus), stamp) << "the next period starts now";
    EXPECT_EQ(p.bonusGame, 1);
    EXPECT_TRUE(p.inBonusGame);
    EXPECT_EQ(m.picks, 3);
    EXPECT_FALSE(button.sprite->IsActiveSelf());
    // Whichever of the two looks was showing when the button was hidden; a blink still running
    // would go on swapping it.
    const Sprite* kept = button.sprite->GetComponent<SpriteRenderer>()->sprite.get();
    w.h.StepSeconds(1);
    EXPECT_EQ(button.sprite->GetComponent<SpriteRenderer>()->sprite.get(), kept) << "the blink has ended";
}

TEST(FreeBonus, BecomingReadyWhileTheMachineRunsStartsTheBlinkThroughTheProfilesMessage) {
    FreeBonusWorld w;
    w.h.LoadScene(std::string(scenes::kPlumtide));
    w.h.Step();
    machine::ButtonInfo& button = w.slots().buttonInfo[9];
    EXPECT_FALSE(button.sprite->IsActiveSelf());
    // One second past the three hours, with the machine already loaded, so the button has to light
    // up without a scene load to prompt it.
    w.clock->Advance(TimeSpan::FromSeconds(10801));
    w.h.StepSeconds(5.1);
    ASSERT_TRUE(w.profile().freeBonusActive);
    EXPECT_TRUE(button.sprite->IsActiveSelf());
    std::set<Sprite*> looks;
    for (int frame = 0; frame < 40; ++frame) {
        w.h.Step();
        looks.insert(button.sprite->GetComponent<SpriteRenderer>()->sprite.get());
    }
    EXPECT_EQ(looks.size(), 2u);
}

// ---- Round trips through the stand-ins --------------------------------------------------------

size_t ObjectsIn(const Scene& scene) {
    // Counts the roots and their descendants. The lambda is held in a std::function because it has
    // to call itself.
    size_t n = 0;
    std::function<void(const GameObject&)> count = [&](const GameObject& o) {
        ++n;
        for (const auto& child : o.children()) count(*child);
    };
    for (const auto& root : scene.roots()) count(*root);
    return n;
}

TEST(SceneExits, AHundredRoundTripsThroughEachStandInLeaveTheObjectsAndTheBalanceAsOneDoes) {
    // long frames: each trip through an external game waits out its 4 s announcement
    ExitWorld w(test::HarnessOptions{.seed = 5, .frameTime = 0.1f});
    RegisterMissingPlaceholders(w.h.engine().scenes);
    for (PlaceholderGame game : {PlaceholderGame::Wheel, PlaceholderGame::Memory, PlaceholderGame::Dice,
                                 PlaceholderGame::HorseRace, PlaceholderGame::DoubleUp, PlaceholderGame::Leaderboard})
        w.h.engine().scenes.Register(std::string(PlaceholderSceneName(game)),
                                     [game](Scene& scene) { BuildBonusPlaceholder(scene, game); });
    UserData& p = w.profile();
    // One full visit: start the game, wait for its scene, press Leave, wait for the machine. A
    // failed assertion ends this trip but not the loop around it.
    auto trip = [&](PlaceholderGame game) {
        OlvarSlots& m = w.slots();
        switch (game) {
            case PlaceholderGame::Wheel: w.Trigger(1); break;
            case PlaceholderGame::Memory: w.Trigger(2); break;
            case PlaceholderGame::Dice: w.Trigger(3); break;
            case PlaceholderGame::HorseRace: w.Trigger(4); break;
            case PlaceholderGame::DoubleUp:
                m.totalPayout = 40;
                p.winDoubleBet = true;
                m.Double();
                break;
            case PlaceholderGame::Leaderboard: m.LeaderBoard(); break;
        }
        // 60 frames of 0.1 s are 6 s, enough for the 4 s announcement.
        ASSERT_TRUE(w.h.StepUntil([&] { return w.SceneName() == PlaceholderSceneName(game); }, 60));
        w.h.Step();
        ASSERT_TRUE(test::ClickObject(w.h, "Leave"));
        // The scene's name alone is not enough: the next trip calls into the machine, which must
        // have started first.
        ASSERT_TRUE(w.h.StepUntil([&] { return w.SceneName() == "Plumtide" && w.slots().HasStarted(); }, 10));
        w.h.StepUntil([&] { return p.fluxCoins == p.coins; }, 200);
    };
    for (PlaceholderGame game : {PlaceholderGame::Wheel, PlaceholderGame::Memory, PlaceholderGame::Dice,
                                 PlaceholderGame::HorseRace, PlaceholderGame::DoubleUp, PlaceholderGame::Leaderboard}) {
        SCOPED_TRACE(std::string(PlaceholderSceneName(game)));
        trip(game);
        // The baseline is taken after a first trip, so anything created once and then kept is
        // already counted, and growth over the next 99 trips is what would show.
        const float balance = p.coins;
        // Both scenes are counted, because objects piling up in the persistent one would survive
        // the loads that clear the other.
        const size_t objects = ObjectsIn(w.h.engine().scene()) + ObjectsIn(w.h.engine().persistentScene());
        const size_t behaviours = w.h.engine().BehaviourCount();
        for (int i = 1; i < 100; ++i) trip(game);
        EXPECT_FLOAT_EQ(p.coins, balance);
        EXPECT_EQ(ObjectsIn(w.h.engine().scene()) + ObjectsIn(w.h.engine().persistentScene()), objects);
        EXPECT_EQ(w.h.engine().BehaviourCount(), behaviours);
    }
}

}  // namespace
}  // namespace sundral
