// Autoplay's rules on their own: the stored choices with their fallbacks, and the run's counting
// and stops before and after a spin.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/log.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "profile/pref_keys.h"
#include "slot/shared/auto_spin.h"

namespace sundral {
namespace {

// The in-memory store starts empty for this test, so the first reads show the defaults of 25 spins
// and a stop on features.
TEST(AutoSpin, StoredChoicesComeBackAndAnUnusableStoredValueReadsAsItsDefault) {
    Log log;
    auto prefs = SqlitePrefs::OpenInMemory(log);
    EXPECT_EQ(LoadAutoSpinSettings(*prefs).spins, 25) << "nothing stored";
    EXPECT_TRUE(LoadAutoSpinSettings(*prefs).stopOnFeature);

    // Every field differs from its default, so one that is not stored or not read back shows up.
    // Zero spins is a real choice, a run without a count limit, and must not be taken for a
    // missing value.
    const AutoSpinSettings chosen{.spins = 0, .winLimit = 100000, .balanceLimit = 500, .stopOnFeature = false};
    StoreAutoSpinSettings(*prefs, chosen);
    const AutoSpinSettings back = LoadAutoSpinSettings(*prefs);
    EXPECT_EQ(back.spins, 0);
    EXPECT_EQ(back.winLimit, 100000);
    EXPECT_EQ(back.balanceLimit, 500);
    EXPECT_FALSE(back.stopOnFeature);

    // values the panel never offers (a damaged or edited store) are not played
    prefs->SetInt(prefkeys::kAutoplaySpins, 1000000);
    prefs->SetInt(prefkeys::kAutoplayWinLimit, -5);
    // Text where a number belongs must read as the default too. Valid limits were stored above, so
    // the zeros below also show that the earlier 500 and 100000 do not linger.
    prefs->SetString(prefkeys::kAutoplayBalanceLimit, "lots");
    const AutoSpinSettings fallback = LoadAutoSpinSettings(*prefs);
    EXPECT_EQ(fallback.spins, 25);
    EXPECT_EQ(fallback.winLimit, 0);
    EXPECT_EQ(fallback.balanceLimit, 0);
}

// Each case plays the loop a machine would: ask, take the spin, settle it. The lists of wins are
// longer than the spins expected, so the run has to end by its own rules and not because the list
// ran out.
TEST(AutoSpin, ARunCountsItsSpinsAndStopsBeforeAnUnwantedBetOrAfterABigWin) {
    struct Case {
        const char* name;
        AutoSpinSettings settings;
        double balance, cost;
        // wins of the spins that settle, in turn
        std::vector<double> wins;
        AutoSpinStop reason;
        int taken;
        std::string status;
    };
    // With a limit of 960 the balance goes 1000, 980, 960, and the third bet is refused because it
    // would leave 940. With 50 coins it goes 50, 30, 10, and 10 does not cover a bet of 20.
    // Comparisons with NaN are false, so a plain test for a cost above the balance would let that
    // bet through; it has to be refused before the first spin.
    const Case cases[] = {
        {"all spins", {.spins = 3}, 1000, 20, {0, 0, 0, 0}, AutoSpinStop::SpinsPlayed, 3, "3 SPINS PLAYED"},
        {"win limit", {.spins = 0, .winLimit = 500}, 1000, 20, {10, 499, 500, 0}, AutoSpinStop::WinReached, 3, "WIN OF 500"},
        {"balance limit exactly kept", {.spins = 0, .balanceLimit = 960}, 1000, 20, {0, 0, 0}, AutoSpinStop::BalanceLimit, 2,
         "BALANCE WOULD FALL BELOW 960"},
        {"unaffordable", {.spins = 0}, 50, 20, {0, 0, 0}, AutoSpinStop::TooFewCoins, 2, "TOO FEW COINS FOR THE BET"},
        {"a cost that is not a number", {.spins = 5}, 50, std::nan(""), {0}, AutoSpinStop::TooFewCoins, 0,
         "TOO FEW COINS FOR THE BET"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutoSpinRun run;
        run.Begin(c.settings);
        double balance = c.balance;
        for (double win : c.wins) {
            // Refusing a press must also end the run and record the reason, since the checks after
            // the loop read both from the run.
            if (!run.MayPress(balance, c.cost)) break;
            run.SpinTaken();
            // The spin counts as soon as it is taken, before it settles: a run of three shows 2
            // LEFT during its first spin, and an unlimited one shows 1 PLAYED.
            EXPECT_EQ(run.StatusText(), c.settings.spins > 0 ? std::to_string(c.settings.spins - run.SpinsTaken()) + " LEFT"
                                                             : std::to_string(run.SpinsTaken()) + " PLAYED");
            // The next MayPress has to see the balance after both bet and win, because the limits
            // are judged on the coins really left.
            balance += win - c.cost;
            run.SpinSettled(win);
            if (!run.IsRunning()) break;
        }
        EXPECT_FALSE(run.IsRunning());
        EXPECT_EQ(run.stopReason(), c.reason);
        EXPECT_EQ(run.SpinsTaken(), c.taken);
        EXPECT_EQ(run.StatusText(), c.status);
    }
}

TEST(AutoSpin, AFeatureStopsOnlyARunThatAskedForIt) {
    AutoSpinRun asked, notAsked;
    asked.Begin({.spins = 10, .stopOnFeature = true});
    notAsked.Begin({.spins = 10, .stopOnFeature = false});
    // The result tells the caller whether the feature stopped the run, and the label passed in
    // becomes the status text.
    EXPECT_TRUE(asked.FeatureStarted("FREE SPINS"));
    EXPECT_EQ(asked.StatusText(), "FREE SPINS");
    EXPECT_FALSE(notAsked.FeatureStarted("FREE SPINS"));
    EXPECT_TRUE(notAsked.IsRunning());
    // a stopped run stays stopped with its first reason
    asked.Stop(AutoSpinStop::PlayerStopped);
    // Later stops must not overwrite the reason, or the player would be shown the wrong cause.
    EXPECT_EQ(asked.stopReason(), AutoSpinStop::FeatureStarted);
}

}  // namespace
}  // namespace sundral
