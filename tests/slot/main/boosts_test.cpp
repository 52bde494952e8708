// Boosts and offers of the slot machine: the symbol boosts with their remembered frequencies,
// countdowns and draw weights, the connection test of the offers, free coins, the double-payout
// offer's rhythm and indicator, and boosts carried into a new scene.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "core/clock.h"
#include "core/null_services.h"
#include "core/text_mesh.h"
#include "core/ui.h"
#include "platform/headless/recording_services.h"
#include "tests/slot/main/machine_world.h"

namespace sundral {
namespace {

using test::MachineWorld;

// Both numbers index `iconInfo` and are also the `ID` that drawn strip cells carry, which is how
// `DrawnShare` recognises a symbol.
constexpr int kScatter = 8;
constexpr int kBonus = 9;

// Stands in for the ads manager: counts what the machine asks of it.
class CountingAds final : public Behaviour {
public:
    int videos = 0;
    int interstitials = 0;
    void ShowVideo() { ++videos; }
    void ShowInterstitial() { ++interstitials; }
    const CallTable* Calls() const override {
        // The table is built once and chained to `Behaviour::Calls()`, so names the base class
        // answers to stay callable. A counter method needs an entry here to be reachable by name.
        static const CallTable table = CallTable::Of<CountingAds>(
            {{"ShowVideo", &CountingAds::ShowVideo}, {"ShowInterstitial", &CountingAds::ShowInterstitial}},
            Behaviour::Calls());
        return &table;
    }
    std::string_view ClassName() const override { return "CountingAds"; }
};

// The slot scene with a device whose network can be switched, and an ads manager that counts.
struct BoostWorld : MachineWorld {
    BoostWorld() {
        device = std::make_shared<RecordingDevice>(clock);
        h.engine().services.device = device;
        // The component sits on the profile's own object and `ads` is only a borrowed pointer to
        // it. It stays readable even when a test clears `profile().ads`.
        ads = &profile().gameObject().AddComponent<CountingAds>();
        profile().ads = ads;
    }
    // Clicks a shown UI button by its object's name, where a player would.
    void ClickButton(std::string_view name) {
        // A failed ASSERT returns from this method only; the calling test carries on with its next
        // statement.
        GameObject* o = h.Find(name);
        ASSERT_NE(o, nullptr) << name;
        auto* button = o->GetComponent<UIButton>();
        ASSERT_NE(button, nullptr) << name;
        const Rect r = button->ScreenRect();
        // The rect's y and the pointer's y run from opposite screen edges, so the centre is
        // flipped. On a screen 720 high, a rect at y 100 with height 40 has its centre at 120 and
        // is clicked at 600.
        h.ClickAt({r.x + r.width / 2, float(h.engine().screen.height) - (r.y + r.height / 2)});
    }
    // The object must exist and carry a `TextMesh`, as neither is checked here.
    std::string Label(const Ref<GameObject>& o) { return o->GetComponent<TextMesh>()->text; }

    ManualClock clock;
    std::shared_ptr<RecordingDevice> device;
    CountingAds* ads = nullptr;
};

// One symbol boost as the tests see it.
struct SymbolBoostCase {
    const char* offer;
    int symbol;
    // The accessors return references so that one case can both read and change the profile's
    // field, as the weight test does when it cuts `timer` short.
    std::function<bool&(UserData&)> running;
    std::function<float&(UserData&)> timer;
    std::function<int&(UserData&)> remembered;
    std::function<Ref<GameObject>&(OlvarSlots&)> timerObject;
};

// The lambdas spell out their reference return types because a plain lambda would return a copy,
// which cannot serve as a `bool&`, `float&` or `int&`. They take the profile or machine as an
// argument, so the table outlives each test's world.
const SymbolBoostCase kSymbolBoosts[] = {
    {"Morebonus", kBonus, [](UserData& p) -> bool& { return p.isMoreBonus; },
     [](UserData& p) -> float& { return p.moreBonusTimer; }, [](UserData& p) -> int& { return p.tempBonusFrequency; },
     [](OlvarSlots& m) -> Ref<GameObject>& { return m.bonusTimerObject; }},
    {"MoreScater", kScatter, [](UserData& p) -> bool& { return p.isMoreScatter; },
     [](UserData& p) -> float& { return p.moreScatterTimer; },
     [](UserData& p) -> int& { return p.tempScatterFrequency; },
     [](OlvarSlots& m) -> Ref<GameObject>& { return m.scatterTimerObject; }},
};

TEST(SymbolBoosts, TakenTwiceTheyKeepTheSymbolsOwnFrequencyRestartAtTwoMinutesAndRestoreItWhenTheyRunOut) {
    for (const SymbolBoostCase& c : kSymbolBoosts) {
        SCOPED_TRACE(c.offer);
        BoostWorld w;
        OlvarSlots& m = w.slots();
        UserData& p = w.profile();
        ASSERT_EQ(m.iconInfo[size_t(c.symbol)].frequency, Frequency::Rare) << "as the machine's file has it";

        m.boostPanel->SetActive(true);
        w.h.Step();
        w.ClickButton(c.offer);
        EXPECT_FALSE(m.boostPanel->IsActiveSelf());
        EXPECT_TRUE(c.running(p));
        EXPECT_EQ(m.iconInfo[size_t(c.symbol)].frequency, Frequency::Common);
        EXPECT_TRUE(c.timerObject(m)->IsActiveSelf());
        EXPECT_EQ(w.ads->videos, 1) << "the video is asked for after the grant";

        w.h.StepSeconds(30);
        // Fractions of a second are cut off. A little more than 30 of the 120 seconds have gone,
        // leaving just under 90, hence 01:29 and not 01:30.
        EXPECT_EQ(w.Label(c.timerObject(m)), "01:29");
        // taken again while it runs: the boosted frequency must not be remembered as the own one
        m.CallByName(c.offer);
        // Were Common remembered here, the end of the boost would restore Common and the symbol
        // would stay boosted for good.
        EXPECT_EQ(c.remembered(p), int(Frequency::Rare));
        // No frame passes between the call and this check, so the exact value holds. The second
        // grant sets the countdown back to 120; it does not add to the roughly 90 seconds left.
        EXPECT_EQ(c.timer(p), 120);
        EXPECT_EQ(w.Label(c.timerObject(m)), "02:00");

        // Without the restart the boost would have ended about 90 seconds into this wait. The next
        // 1.5 seconds carry it past 120.
        w.h.StepSeconds(119);
        EXPECT_TRUE(c.running(p));
        w.h.StepSeconds(1.5);
        EXPECT_FALSE(c.running(p));
        EXPECT_EQ(m.iconInfo[size_t(c.symbol)].frequency, Frequency::Rare);
        EXPECT_FALSE(c.timerObject(m)->IsActiveSelf());
    }
}

// Share of symbol `symbol` among freshly drawn strip cells (the three carried-over cells of each
// strip left out) over `builds` rebuilds of the reels.
double DrawnShare(OlvarSlots& m, int symbol, int builds) {
    // Each rebuild replaces the strips, so the machine is left with new reels afterwards. Cells
    // are counted in the loop header together with the index; with no builds, or strips of three
    // cells or fewer, the result is 0/0, not a number.
    long hits = 0, cells = 0;
    for (int b = 0; b < builds; ++b) {
        m.GenerateNewReels();
        for (const auto& reel : m.reelInfo)
            for (size_t i = 3; i < reel.slotOrder.size(); ++i, ++cells) hits += reel.slotOrder[i].ID == symbol;
    }
    return double(hits) / double(cells);
}

TEST(SymbolBoosts, RaiseTheirSymbolToCommonOrOneClassAboveItsOwnAndNeverMakeItRarer) {
    // The boosted class is the more frequent of Common and one step above the symbol's own. Rare
    // thus climbs two steps and Common one, while MostCommon has nothing above it and stays;
    // setting Common blindly would make it rarer.
    const std::pair<Frequency, Frequency> authoredToBoosted[] = {
        {Frequency::Rare, Frequency::Common},
        {Frequency::LessCommon, Frequency::Common},
        {Frequency::Common, Frequency::MostCommon},
        {Frequency::MostCommon, Frequency::MostCommon},
    };
    for (const SymbolBoostCase& c : kSymbolBoosts) {
        for (const auto& [authored, boosted] : authoredToBoosted) {
            SCOPED_TRACE(std::string(c.offer) + " authored " + std::string(EnumName(authored)));
            BoostWorld w;
            OlvarSlots& m = w.slots();
            // The class must be changed before the offer is taken, because the grant remembers
            // whatever frequency the symbol has at that moment.
            m.iconInfo[size_t(c.symbol)].frequency = authored;
            m.boostPanel->SetActive(true);
            w.h.Step();
            w.ClickButton(c.offer);
            ASSERT_TRUE(c.running(w.profile()));
            EXPECT_EQ(m.iconInfo[size_t(c.symbol)].frequency, boosted);
            w.h.StepSeconds(121);
            EXPECT_FALSE(c.running(w.profile()));
            EXPECT_EQ(m.iconInfo[size_t(c.symbol)].frequency, authored) << "the own class comes back";
        }
    }
}

TEST(SymbolBoosts, ARareSymbolIsDrawnWithTheWeightOfACommonOneWhileTheBoostRuns) {
    // Weights 1, 1/2, 1/3, 1/4 by frequency; the table's eleven drawn symbols are three most
    // common, two common, two less common and four rare ones (the last entry is never drawn).
    const double total = 3 * 1.0 + 2 * 0.5 + 2 / 3.0 + 4 * 0.25;
    const double rare = 0.25 / total;
    // Raising one symbol from 1/4 to 1/2 also raises the total by 1/4: 0.5 / 5.917 is about 0.085.
    // The two shares lie some 0.04 apart, over four times the tolerance, so neither can pass for
    // the other.
    const double boosted = 0.5 / (total + 0.25);
    for (const SymbolBoostCase& c : kSymbolBoosts) {
        SCOPED_TRACE(c.offer);
        BoostWorld w;
        OlvarSlots& m = w.slots();
        // about 26 000 cells: a standard deviation of 0.0017 around either share
        EXPECT_NEAR(DrawnShare(m, c.symbol, 200), rare, 0.009);
        m.CallByName(c.offer);
        EXPECT_NEAR(DrawnShare(m, c.symbol, 200), boosted, 0.009);
        // Cutting the countdown to a hundredth of a second lets the boost run out by itself within
        // the next frames, so the normal restoring path is tested without a two-minute wait.
        c.timer(w.profile()) = 0.01f;
        w.h.Step(2);
        EXPECT_NEAR(DrawnShare(m, c.symbol, 200), rare, 0.009) << "back to its own weight";
    }
}

TEST(SymbolBoosts, TheCountdownShowsWholeMinutesAndSecondsNeverBelowZero) {
    struct Case {
        float seconds;
        const char* shown;
    };
    // 119.6 is cut to 119 seconds, 1 × 60 + 59, so 01:59. Not-a-number needs its own case because
    // it compares false with everything, and a simple "below zero" test would let it through.
    const Case cases[] = {
        {119.6f, "01:59"}, {59.9f, "00:59"}, {120, "02:00"}, {61, "01:01"}, {0.4f, "00:00"},
        {-1.5f, "00:00"}, {std::numeric_limits<float>::quiet_NaN(), "00:00"},
    };
    BoostWorld w;
    OlvarSlots& m = w.slots();
    for (const Case& c : cases) {
        m.setDisplayedTimer(m.bonusTimerObject.Get(), c.seconds);
        EXPECT_EQ(w.Label(m.bonusTimerObject), c.shown) << c.seconds;
    }
    m.setDisplayedTimer(nullptr, 10);  // no object: nothing to show, nothing fails
}

// What an offer grants, read off the profile and the machine.
struct OfferCase {
    const char* button;
    const char* panel;
    // For the symbol boosts this asks for both the profile's flag and the machine's raised
    // frequency, since the grant touches both.
    std::function<bool(BoostWorld&)> granted;
};

TEST(Offers, WithoutAConnectionEachVideoOfferShowsTheNoticeClosesItsPanelAndGrantsNothing) {
    const OfferCase offers[] = {
        {"Doublepayout", "boostPanel", [](BoostWorld& w) { return w.profile().doubleWinPayout; }},
        {"Morebonus", "boostPanel",
         [](BoostWorld& w) { return w.profile().isMoreBonus && w.slots().iconInfo[kBonus].frequency == Frequency::Common; }},
        {"MoreScater", "boostPanel",
         [](BoostWorld& w) {
             return w.profile().isMoreScatter && w.slots().iconInfo[kScatter].frequency == Frequency::Common;
         }},
        {"watchnow", "DoubleWinPanel", [](BoostWorld& w) { return w.profile().doubleWinPayout; }},
    };
    enum class Network { Reachable, Unreachable, StandInDevice };
    for (const OfferCase& offer : offers)
        for (Network net : {Network::Reachable, Network::Unreachable, Network::StandInDevice}) {
            SCOPED_TRACE(std::string(offer.button) + " network " + std::to_string(int(net)));
            BoostWorld w;
            OlvarSlots& m = w.slots();
            if (net == Network::Unreachable) w.device->reachable = false;
            if (net == Network::StandInDevice) w.h.engine().services.device = std::make_shared<NullDevice>(w.h.engine());
            // Only the name of the boost panel is compared; any other name in the table selects
            // the double-payout panel.
            GameObject* panel = m.boostPanel->name == offer.panel ? m.boostPanel.Get() : m.DoubleWinPanel.Get();
            panel->SetActive(true);
            w.h.Step();

            w.ClickButton(offer.button);

            const bool online = net == Network::Reachable;
            EXPECT_FALSE(panel->IsActiveSelf());
            EXPECT_EQ(m.NoInternetPanel->IsActiveSelf(), !online);
            EXPECT_EQ(offer.granted(w), online);
            EXPECT_EQ(w.ads->videos, online ? 1 : 0);
        }
}

TEST(Offers, FreeCoinsArriveAtOnceWithoutAConnectionAndWithoutAnAdsManager) {
    for (bool withAds : {true, false}) {
        SCOPED_TRACE(withAds ? "with an ads manager" : "without one");
        BoostWorld w;
        OlvarSlots& m = w.slots();
        UserData& p = w.profile();
        w.device->reachable = false;
        if (!withAds) p.ads = nullptr;
        // Both balances start equal at 40, so 1040 in each shows that the 1000 coins reached the
        // shown balance in the same click.
        p.coins = p.fluxCoins = 40;
        m.isOutofMoney->SetActive(true);
        w.h.Step();

        w.ClickButton("GetCoin");

        EXPECT_FALSE(m.isOutofMoney->IsActiveSelf());
        EXPECT_FALSE(m.NoInternetPanel->IsActiveSelf());
        EXPECT_EQ(p.coins, 1040);
        EXPECT_EQ(p.fluxCoins, 1040) << "the shown balance jumps";
        EXPECT_EQ(w.ads->videos, withAds ? 1 : 0);
    }
}

// Spin requests until the double-payout offer shows; 0 if it did not within `limit` requests.
int RequestsUntilOffer(BoostWorld& w, int limit) {
    // The panel must be closed on entry, or the first request already counts as a hit. No frame is
    // stepped between requests, so the rhythm is measured in requests and not in finished spins.
    OlvarSlots& m = w.slots();
    for (int n = 1; n <= limit; ++n) {
        m.Spin(20);
        if (m.DoubleWinPanel->IsActiveSelf()) return n;
    }
    return 0;
}

TEST(DoublePayoutOffer, ComesAfterAHundredRequestsThenEveryThreeHundredUntilThePlayerDeclinesForGood) {
    BoostWorld w;
    OlvarSlots& m = w.slots();
    w.MakeRich();
    EXPECT_EQ(RequestsUntilOffer(w, 1000), 100);
    m.notnow();
    EXPECT_FALSE(m.DoubleWinPanel->IsActiveSelf());
    EXPECT_EQ(RequestsUntilOffer(w, 1000), 300);
    m.dontofferagain();
    EXPECT_FALSE(w.profile().doubleWinEnabled);
    // The limit spans more than three periods of 300, so 0 means the offer is gone and not merely
    // late. It also shows that declining closed the panel, as an open one would give 1.
    EXPECT_EQ(RequestsUntilOffer(w, 1000), 0);
}

TEST(DoublePayoutOffer, TheIndicatorShowsExactlyWhileTheTakenBoostRuns) {
    BoostWorld w;
    OlvarSlots& m = w.slots();
    UserData& p = w.profile();
    w.h.Step();
    EXPECT_FALSE(m.doubleWinIdicator->IsActiveSelf());
    m.DoubleWinPanel->SetActive(true);
    w.h.Step();
    w.ClickButton("watchnow");
    w.h.Step();
    EXPECT_TRUE(p.doubleWinPayout);
    // The boost starts at 300 seconds, and the few frames since the click have already taken a
    // fraction off it.
    EXPECT_GT(p.doubleWinPayoutTimer, 299) << "five minutes, counted down by the profile";
    EXPECT_TRUE(m.doubleWinIdicator->IsActiveSelf());
    // the profile counts the boost down in every scene; near its end the indicator goes with it
    p.doubleWinPayoutTimer = 0.5f;
    w.h.StepSeconds(1);
    EXPECT_FALSE(p.doubleWinPayout);
    EXPECT_FALSE(m.doubleWinIdicator->IsActiveSelf());
}

TEST(SymbolBoosts, ARunningBoostIsAppliedAgainInTheNextSceneAndADamagedStoredOneEndsCleanly) {
    struct Case {
        const char* name;
        float timer;
        int remembered;
        // the boost still runs a few frames into the new scene
        bool runsOn;
    };
    const Case cases[] = {
        {"a boost with time left", 50, int(Frequency::Rare), true},
        {"a countdown that is not a number", std::numeric_limits<float>::quiet_NaN(), int(Frequency::Rare), false},
        {"a remembered frequency out of range", 0.2f, 42, false},
        {"a countdown longer than a boost runs", 1e30f, int(Frequency::Rare), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoostWorld w;
        UserData& p = w.profile();
        // The boost is planted in the profile before the load, because the profile carries it
        // across scenes.
        p.isMoreBonus = true;
        p.moreBonusTimer = c.timer;
        p.tempBonusFrequency = c.remembered;

        w.h.LoadScene(std::string(kPlumtideScene));
        w.h.Step();
        // The machine is looked up after the load, since the new scene brings its own with the
        // symbol back at Rare.
        OlvarSlots& m = w.slots();
        // This also fails for not-a-number, so the damaged countdown must have been replaced. A
        // countdown of 1e30 has to be cut to 120, because subtracting a frame's time from so large
        // a float changes nothing and the boost would never end.
        EXPECT_LE(p.moreBonusTimer, 120);
        if (c.runsOn) {
            EXPECT_TRUE(m.bonusTimerObject->IsActiveSelf());
            EXPECT_EQ(m.iconInfo[kBonus].frequency, Frequency::Common);
        }
        // Twenty frames at 60 a second are about a third of a second, enough for the 0.2-second
        // countdown to expire and far too short for the 50-second one.
        w.h.Step(20);
        EXPECT_EQ(p.isMoreBonus, c.runsOn);
        EXPECT_EQ(m.bonusTimerObject->IsActiveSelf(), c.runsOn);
        EXPECT_EQ(m.iconInfo[kBonus].frequency, c.runsOn ? Frequency::Common : Frequency::Rare)
            << "an ended boost leaves the symbol at its own frequency";
        EXPECT_EQ(m.iconInfo[kScatter].frequency, Frequency::Rare) << "the other boost was not taken";
    }
}

}  // namespace
}  // namespace sundral
