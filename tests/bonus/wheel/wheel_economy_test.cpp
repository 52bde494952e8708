// The wheel's turn economy: the controls by turn type, free and paid turns with the balance and
// the carrier, the countdown and its stamp, and what the scene keeps in the store.
#include <gtest/gtest.h>

#include "bonus/wheel/rise_and_fade.h"
#include "core/date_time.h"
#include "tests/bonus/wheel/wheel_world.h"

namespace sundral {
namespace {

using test::UniformSetup;
using test::WheelTestNow;
using test::WheelWorld;

// With neither flag set the wheel falls back to a free turn, so a visit is never without a
// control. With both set, the countdown is shown beside the paid button and the free button stays
// hidden until the time is up.
TEST(WheelEconomy, TheTurnFlagsPickTheTurnTypeAndItsControls) {
    const struct {
        bool freeTurn, paidTurn;
        TurnType type;
        bool paidShown, timerShown, freeShown;
    } cases[] = {
        {false, false, TurnType::FreeOnly, false, false, true},
        {true, false, TurnType::FreeOnly, false, false, true},
        {false, true, TurnType::PaidOnly, true, false, false},
        {true, true, TurnType::Both, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("free ") + (c.freeTurn ? "on" : "off") + ", paid " + (c.paidTurn ? "on" : "off"));
        WheelWorld w({.setup = UniformSetup(RewardType::Coin, 100, c.freeTurn, c.paidTurn)});
        EXPECT_EQ(w.manager().spinTurnType, c.type);
        EXPECT_EQ(w.Shown("spinBtnPaid"), c.paidShown);
        EXPECT_EQ(w.Shown("spinTimer"), c.timerShown);
        EXPECT_EQ(w.Shown("spinBtnFree"), c.freeShown);
        // The cost label is read in the cases where the paid button shows.
        if (c.paidShown) { EXPECT_EQ(w.TextOf("paidTurnCostText"), "-300"); }
        EXPECT_EQ(w.manager().Coins(), 3000) << "no stored balance: 3000";
        EXPECT_EQ(w.TextOf("coinsText"), "3000");
    }
}

// The balance adds up, but the carrier is overwritten by each change. From 3000, a turn costs 300
// and leaves 2700; a prize of 500 makes 3200 while the carrier goes from -300 to 500, not to 200.
// Diamonds are not coins, so there the carrier keeps the -300.
TEST(WheelEconomy, PaidTurnsTakeTheCostAndTheCarrierHoldsTheLatestChange) {
    const struct {
        const char* name;
        RewardType prize;
        int quantity;
        int startCoins;
        float carrier;
        int coinsAfter;
        bool paidAgain;
        const char* collectText;
    } cases[] = {
        {"a paid turn winning diamonds", RewardType::Diamond, 5, 3000, -300, 2700, true, " -300 COINS"},
        {"a paid turn winning 500 coins", RewardType::Coin, 500, 3000, 500, 3200, true, " 500 COINS"},
        // judged before the prize is added: 0 coins then, 500 after
        {"the last 300 coins", RewardType::Coin, 500, 300, 500, 500, false, " 500 COINS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WheelWorld w({.setup = UniformSetup(c.prize, c.quantity, false, true),
                      .storeBefore = [&](Prefs& p) { p.SetInt("COINS_COUNT", c.startCoins); }});
        // Confirms that the stored balance was loaded, since the sums below start from it.
        ASSERT_EQ(w.manager().Coins(), c.startCoins);
        w.Click("spinBtnPaid");
        EXPECT_TRUE(w.wheel().spinning);
        // The cost is taken at the press, before the wheel has come to rest.
        EXPECT_EQ(w.manager().Coins(), c.startCoins - 300);
        EXPECT_EQ(w.TextOf("_animCost"), " -300");
        EXPECT_FALSE(w.Button("spinBtnPaid")->interactable) << "while the paid turn turns";
        ASSERT_TRUE(w.FinishSpin());
        EXPECT_EQ(w.carrier(), c.carrier);
        EXPECT_EQ(w.manager().Coins(), c.coinsAfter);
        EXPECT_EQ(w.TextOf("coinsText"), std::to_string(c.coinsAfter));
        EXPECT_EQ(w.Button("spinBtnPaid")->interactable, c.paidAgain);
        // After the last 300 coins the button is still shown; it is merely not interactable.
        EXPECT_TRUE(w.Shown("spinBtnPaid"));
        EXPECT_EQ(w.TextOf("collectText"), c.collectText);
    }
}

// 299 is one coin short of the cost. The refused press must leave no trace: no spin, no charge,
// nothing carried and no change label.
TEST(WheelEconomy, APaidPressWithTooFewCoinsDoesNothing) {
    WheelWorld w({.setup = UniformSetup(RewardType::Coin, 500, false, true),
                  .storeBefore = [](Prefs& p) { p.SetInt("COINS_COUNT", 299); }});
    w.Click("spinBtnPaid");
    EXPECT_FALSE(w.wheel().spinning);
    EXPECT_EQ(w.manager().Coins(), 299);
    EXPECT_EQ(w.carrier(), 0);
    EXPECT_FALSE(w.Shown("_animCost"));
}

// A paid-only wheel without the coins for a turn offers no turn; the collect button, which the
// scene shows only after a turn, is offered at once so the player is not held in the scene.
TEST(WheelEconomy, APaidOnlyWheelTooPoorForATurnStillOffersTheWayBack) {
    WheelWorld w({.setup = UniformSetup(RewardType::Coin, 500, false, true),
                  .storeBefore = [](Prefs& p) { p.SetInt("COINS_COUNT", 100); }});
    w.h.engine().scenes.Register("Plumtide", [](Scene& s) { s.CreateObject("PlumtideProbe"); });
    // Checked before any press: 100 coins cannot pay for a turn, so no spin would ever bring the
    // button up.
    EXPECT_TRUE(w.Shown("buttoncollect"));
    w.Click("buttoncollect");
    EXPECT_EQ(w.h.engine().scene().name(), "Plumtide");
    // Leaving without a turn carries nothing to the next scene.
    EXPECT_EQ(w.carrier(), 0);
}

TEST(WheelEconomy, AFreeOnlyVisitGivesOneTurn) {
    WheelWorld w({.setup = UniformSetup(RewardType::Coin, 250, true, false)});
    w.Click("spinBtnFree");
    EXPECT_TRUE(w.wheel().spinning);
    EXPECT_FALSE(w.Shown("spinBtnFree"));
    ASSERT_TRUE(w.FinishSpin());
    EXPECT_EQ(w.carrier(), 250);
    // The label shows the latest change. A free turn has no cost, so after the spin it shows the
    // prize, with a plus sign in front.
    EXPECT_EQ(w.TextOf("_animCost"), "+ 250");
    EXPECT_EQ(w.TextOf("collectText"), " 250 COINS");
    EXPECT_TRUE(w.Button("spinBtnFree")->interactable) << "made interactable again";
    EXPECT_FALSE(w.Shown("spinBtnFree")) << "but not offered: one turn per visit";
    EXPECT_FALSE(w.Shown("spinBtnPaid"));
    // Gives the wheel time to start by itself, which it must not do once the single turn is used.
    w.h.Step(120);
    EXPECT_FALSE(w.wheel().spinning);
}

TEST(WheelEconomy, TheChangeLabelRisesFadesAndHidesItself) {
    WheelWorld w({.setup = UniformSetup(RewardType::Coin, 250, true, false)});
    // Called directly, so the label is tested without a spin that would change it a second time.
    w.manager().ManipulateCoins(250);
    // Looked up once, inactive objects included, and kept, because the label hides itself during
    // the test.
    GameObject& label = *w.h.engine().scene().FindIncludingInactive("_animCost");
    ASSERT_TRUE(label.IsActiveSelf());
    auto* text = label.GetComponent<UIText>();
    // A copy of the starting rectangle; the clip moves the original.
    const Rect home = text->rect;
    w.h.StepSeconds(0.9);
    // Screen y grows downwards here, so rising means a smaller y.
    EXPECT_LT(text->rect.y, home.y);
    EXPECT_LT(text->color.a, 1);
    // 1.4 s after the change the label is hidden, with no call from outside.
    w.h.StepSeconds(0.5);
    EXPECT_FALSE(label.IsActiveSelf());
    w.manager().ManipulateCoins(-300);
    EXPECT_TRUE(label.IsActiveSelf());
    // The second change must put the label back where it began, or it would start from the height
    // at which the first one vanished.
    EXPECT_EQ(text->rect, home) << "shown again from the clip's start";
}

// In Both the countdown can offer the free turn while a paid turn turns: the free press then
// waits, offered, until the wheel rests, instead of hiding the button and losing the turn.
TEST(WheelEconomy, AFreeTurnOfferedDuringAPaidTurnWaitsForTheWheel) {
    WheelWorld w({.setup = UniformSetup(RewardType::Coin, 100, true, true)});
    w.Click("spinBtnPaid");
    ASSERT_TRUE(w.wheel().spinning);
    // Calls what the countdown does when it runs out, so that the offer arrives during the spin
    // without moving the clock.
    auto* timer = w.h.engine().scene().FindIncludingInactive("spinTimer")->GetComponent<SpinTurnTimer>();
    timer->ActivateFreeSpin();
    EXPECT_TRUE(w.Shown("spinBtnFree"));
    EXPECT_FALSE(w.Shown("spinBtnPaid"));
    w.Click("spinBtnFree");
    // The button has to survive this press: hiding it now would use up the offer without a spin.
    EXPECT_TRUE(w.Shown("spinBtnFree")) << "the press is ignored while the wheel turns";
    EXPECT_TRUE(w.Button("spinBtnFree")->interactable);
    ASSERT_TRUE(w.FinishSpin());
    w.Click("spinBtnFree");
    EXPECT_TRUE(w.wheel().spinning) << "pressed at rest, the free turn runs";
    EXPECT_FALSE(w.Shown("spinBtnFree"));
}

// The stamp is the moment the wait began, and the free turn is due 30 minutes later. A stamp 55 s
// old leaves 30:00 - 0:55 = 29:05, while one 31 minutes old is already past due.
TEST(WheelEconomy, TheCountdownReadsTheStampAndOffersTheFreeTurnWhenItRunsOut) {
    const DateTime now = WheelTestNow();
    const struct {
        const char* name;
        // Empty means that no stamp is written at all, which is a different case from a stamp that
        // cannot be read: the first starts a full wait, the second ends it at once.
        std::optional<std::string> stored;
        std::string text;
        bool offeredAtOnce;
    } cases[] = {
        {"29 min 5 s left", GeneralDateTimeText(now - TimeSpan::FromSeconds(55)), "Next Free Spin: 0:29:05", false},
        {"no stamp: counted from now", std::nullopt, "Next Free Spin: 0:30:00", false},
        {"a stamp 2 h ahead (a clock set back): counted from now", GeneralDateTimeText(now + TimeSpan::FromHours(2)),
         "Next Free Spin: 0:30:00", false},
        {"an unreadable stamp: due at once", std::string("next tuesday"), "", true},
        {"a stamp 31 min old: due at once", GeneralDateTimeText(now - TimeSpan::FromMinutes(31)), "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WheelWorld w({.setup = UniformSetup(RewardType::Coin, 100, true, true), .storeBefore = [&](Prefs& p) {
                          if (c.stored) p.SetString("TIMER_KEY", *c.stored);
                      }});
        // The free button takes the place of the countdown and the paid button, so the three
        // checks follow from a single flag.
        EXPECT_EQ(w.Shown("spinBtnFree"), c.offeredAtOnce);
        EXPECT_EQ(w.Shown("spinTimer"), !c.offeredAtOnce);
        EXPECT_EQ(w.Shown("spinBtnPaid"), !c.offeredAtOnce);
        // Once the free turn is offered the countdown is hidden, so its text is not checked.
        if (!c.offeredAtOnce) { EXPECT_EQ(w.TextOf("spinTimer"), c.text); }
    }
}

TEST(WheelEconomy, TheCountdownRunsOutAfterThirtyMinutesAndStartsAgainAfterTheFreeTurn) {
    WheelWorld w({.setup = UniformSetup(RewardType::Coin, 100, true, true)});
    // The world's clock is moved by hand and apart from the frames, so half an hour passes without
    // stepping through it. The countdown notices on the next Step.
    w.clock->Advance(TimeSpan::FromMinutes(29) + TimeSpan::FromSeconds(59));
    w.h.Step();
    EXPECT_EQ(w.TextOf("spinTimer"), "Next Free Spin: 0:00:01");
    EXPECT_FALSE(w.Shown("spinBtnFree"));
    // Exactly 30 minutes is enough; the offer does not wait for a further second.
    w.clock->Advance(TimeSpan::FromSeconds(1));
    w.h.Step();
    EXPECT_TRUE(w.Shown("spinBtnFree"));
    EXPECT_FALSE(w.Shown("spinTimer"));
    EXPECT_FALSE(w.Shown("spinBtnPaid"));
    w.Click("spinBtnFree");
    ASSERT_TRUE(w.FinishSpin());
    EXPECT_TRUE(w.Shown("spinTimer")) << "shown again after the turn";
    EXPECT_TRUE(w.Shown("spinBtnPaid"));
    // The text is refreshed by a frame after the countdown is shown again. The clock has not been
    // advanced during the spin, so the full 30 minutes remain.
    w.h.Step();
    // no stamp stored: the wait counts from the moment it is shown again
    EXPECT_EQ(w.TextOf("spinTimer"), "Next Free Spin: 0:30:00");
}

// The stamp belongs to a running countdown, which exists when both turn types are on. A free-only
// or paid-only visit must not leave a stamp that a later visit would count from.
TEST(WheelEconomy, APauseStoresTheBalanceAndTheStampOnlyWhileTheCountdownShows) {
    const struct {
        bool freeTurn, paidTurn;
        bool stampStored;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stampStored ? "countdown shown" : "countdown hidden");
        WheelWorld w({.setup = UniformSetup(RewardType::Coin, 100, c.freeTurn, c.paidTurn)});
        // Moves the balance off its starting value, 3000 - 42 = 2958, so the stored number can
        // only come from the pause.
        w.manager().ManipulateCoins(-42);
        w.h.engine().SetPaused(true);
        EXPECT_EQ(w.prefs->GetInt("COINS_COUNT"), 2958);
        EXPECT_EQ(w.prefs->HasKey("TIMER_KEY"), c.stampStored);
        // The clock was not advanced, so the wait began at the test's fixed time.
        if (c.stampStored) { EXPECT_EQ(w.prefs->GetString("TIMER_KEY"), GeneralDateTimeText(WheelTestNow())); }
    }
}

// The balance on the wheel goes 1234 - 300 + 500 = 1434, but collecting does not write it. The
// store keeps 1234 and the result travels in the carrier, so code that saved here as well would
// change what the next scene starts from.
TEST(WheelEconomy, CollectLoadsPlumtideAndLeavesTheStoredBalanceAsItWas) {
    WheelWorld w({.setup = UniformSetup(RewardType::Coin, 500, false, true),
                  .storeBefore = [](Prefs& p) { p.SetInt("COINS_COUNT", 1234); }});
    w.h.engine().scenes.Register("Plumtide", [](Scene& s) { s.CreateObject("PlumtideProbe"); });
    w.Click("spinBtnPaid");
    ASSERT_TRUE(w.FinishSpin());
    EXPECT_EQ(w.manager().Coins(), 1434);
    w.Click("buttoncollect");
    EXPECT_EQ(w.h.engine().scene().name(), "Plumtide");
    EXPECT_EQ(w.prefs->GetInt("COINS_COUNT"), 1234);
    EXPECT_EQ(w.carrier(), 500);
}

// Started on its own, the scene makes the profile from its template and keeps the profile's
// displays out of its screen while it is loaded; leaving shows them again.
TEST(WheelEconomy, StartedOnItsOwnTheSceneMakesTheProfileAndHidesItsDisplaysWhileLoaded) {
    WheelWorld w;
    // The profile is looked for in the persistent scene because it must outlive the wheel; the
    // pointer taken from it is used again after the wheel has been left.
    GameObject* profileObject = w.h.engine().persistentScene().FindIncludingInactive("UserData(Clone)");
    ASSERT_NE(profileObject, nullptr);
    auto* profile = profileObject->GetComponent<UserData>();
    EXPECT_FALSE(profile->objCoinInfo->IsActiveSelf());
    EXPECT_FALSE(profile->isWheelScene) << "no hand-over: the slot machine did not send the player";
    w.h.engine().scenes.Register("Plumtide", [](Scene& s) { s.CreateObject("PlumtideProbe"); });
    // Calls the handler directly, because no turn has been played to bring up the collect button.
    // The Step after it lets the change of scene take effect before the displays are checked.
    w.wheel().Collectbutton();
    w.h.Step();
    EXPECT_TRUE(profile->objCoinInfo->IsActiveSelf());
}

}  // namespace
}  // namespace sundral
