// The player's play statistics on the real SQLite store: counting the play events (series wins
// folded into their paid spin, prizes by game, double-ups), exact 64-bit coin counts past a
// float's reach, the stored record across restarts, and an unreadable record.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/clock.h"
#include "core/log.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "profile/play_statistics.h"
#include "profile/pref_keys.h"

namespace sundral {
namespace {

// Feeds PlayStatistics settled spins, credits and double-up stakes by hand, then compares its
// session and lifetime counts, and the text record it keeps in the preferences, with worked sums.
// Events are given in coins but counted in whole thousandths, so a bet of 20 adds 20'000. Each
// test has its own Store, whose folder is named after the running test. Building a second
// PlayStatistics over the same stored preferences plays the part of a restart.
struct Store {
    Store() {
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("sundral-stats-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, which would otherwise be read back
        // as lifetime counts.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    // Tests declare the Store before the preferences they open from it, so the database object is
    // destroyed before its folder is deleted.
    ~Store() { std::filesystem::remove_all(folder); }
    std::unique_ptr<SqlitePrefs> Open() { return SqlitePrefs::Open(folder / "prefs.sqlite", log); }

    std::filesystem::path folder;
    Log log;
    std::shared_ptr<ManualClock> clock =
        std::make_shared<ManualClock>(*DateTime::FromCivil(2026, 12, 25, 9, 30, 0, DateTimeKind::Utc));
};

SpinOutcome Paid(double bet, double win, int freeSpins = 0, int bonus = 0) {
    return {.bet = bet, .win = win, .inSeries = false, .freeSpins = freeSpins, .bonusSymbols = bonus};
}
// The bet is left at its default, since a free spin stakes nothing; inSeries marks the win as part
// of the paid spin that began the series.
SpinOutcome Free(double win, int freeSpins = 0) { return {.win = win, .inSeries = true, .freeSpins = freeSpins}; }

TEST(PlayStatistics, ASessionIsCountedByKindWithSeriesWinsFoldedIntoTheirPaidSpin) {
    Store store;
    auto prefs = store.Open();
    PlayStatistics stats(*prefs, store.clock, store.log);
    stats.SpinSettled(Paid(20, 150), 0);
    // a paid spin of 40 that starts three free spins, one of them winning two more: 235 in all
    stats.SpinSettled(Paid(20, 40, 3), 3);
    // The second argument is the number of free spins still to play: 3 were left, this one uses 1
    // and wins 2 more, so 4 remain.
    stats.SpinSettled(Free(160, 2), 4);
    stats.SpinSettled(Free(0), 3);
    stats.SpinSettled(Free(25), 2);
    stats.SpinSettled(Free(0), 1);
    stats.SpinSettled(Free(10), 0);
    stats.SpinSettled(Paid(20, 0, 0, 3), 0);
    stats.Credited(CreditKind::PickBonus, 300);
    stats.Credited(CreditKind::Wheel, 5000);
    stats.Credited(CreditKind::Dice, 7000);
    stats.Credited(CreditKind::LevelReward, 200);
    stats.Credited(CreditKind::Gift, 1000);
    stats.DoubleUpStaked(150);
    stats.Credited(CreditKind::DoubleUp, 300);
    stats.DoubleUpStaked(40);
    stats.Credited(CreditKind::DoubleUp, 0);

    const PlayCounts& s = stats.session();
    EXPECT_EQ(s.spinsPaid, 3);
    EXPECT_EQ(s.freeSpins, 5);
    EXPECT_EQ(s.bet, 60'000);
    // Spin wins only: 150 + 40 + 160 + 25 + 10 = 385 coins. Prizes, grants and double-ups are
    // counted apart and must not enter this sum.
    EXPECT_EQ(s.won, 385'000);
    EXPECT_EQ(s.biggestWin, 235'000) << "the paid spin with its series beats the single 150";
    EXPECT_EQ(s.prizes[size_t(PrizeGame::Pick)], 300'000);
    EXPECT_EQ(s.prizes[size_t(PrizeGame::Wheel)], 5'000'000);
    EXPECT_EQ(s.prizes[size_t(PrizeGame::Dice)], 7'000'000);
    EXPECT_EQ(s.prizes[size_t(PrizeGame::Memory)], 0);
    // The level reward of 200 and the gift of 1000 together.
    EXPECT_EQ(s.granted, 1'200'000);
    EXPECT_EQ(s.doubleUps, 2);
    EXPECT_EQ(s.doubleUpsWon, 1);
    EXPECT_EQ(s.doubleUpsLost, 1);
    // Payouts less stakes: 300 - 150 - 40 = 110 coins. A DoubleUp credit of 0 is what marks a lost
    // round.
    EXPECT_EQ(s.doubleUpNet, 110'000);
    // The two extra spins won inside the series don't count as another hit.
    EXPECT_EQ(s.seriesHit, 1);
    EXPECT_EQ(s.bonusHit, 1);
    EXPECT_EQ(s.firstPlayed, store.clock->NowUtc().ticks);
    // Won over bet, 385 / 60 = 6.4167, shown as a percentage to one decimal.
    EXPECT_EQ(ReturnText(s), "641.7 %");
    EXPECT_EQ(stats.lifetime(), s) << "a first session is the whole life";
}

TEST(PlayStatistics, CountsSurviveARestartExactlyPastAFloatsLastWholeCoin) {
    Store store;
    {
        auto prefs = store.Open();
        PlayStatistics stats(*prefs, store.clock, store.log);
        // 16,777,217 is the first whole number a 32-bit float cannot hold
        stats.SpinSettled(Paid(1, 16'777'216), 0);
        stats.SpinSettled(Paid(1, 1), 0);
        stats.SpinSettled(Paid(0.5, 0.125), 0);
        // a series under way when the game ends
        stats.SpinSettled(Paid(1, 10, 2), 2);
        stats.SpinSettled(Free(5), 1);
        // The exact sum is 16'777'232.125 coins; the text drops the fraction.
        EXPECT_EQ(WholeCoinsText(stats.lifetime().won), "16777232");
    }
    auto prefs = store.Open();
    PlayStatistics again(*prefs, store.clock, store.log);
    EXPECT_EQ(again.session(), PlayCounts{}) << "a new session starts empty";
    EXPECT_EQ(again.lifetime().won, 16'777'232'125);
    EXPECT_EQ(again.lifetime().bet, 3'500);
    EXPECT_EQ(again.lifetime().spinsPaid, 4);
    // The open series stands at 10 + 5 = 15 coins, so the single large win still leads.
    EXPECT_EQ(again.lifetime().biggestWin, 16'777'216'000);
    // the series goes on after the restart and its total counts whole
    again.SpinSettled(Free(20'000'000), 0);
    // The 15 coins from before the restart are stored with the record and joined to this win;
    // without them the result would be 20'000'000'000.
    EXPECT_EQ(again.lifetime().biggestWin, 20'000'015'000);
    EXPECT_EQ(WholeCoinsText(again.lifetime().won), "36777232");
    EXPECT_EQ(prefs->GetString(prefkeys::kPlayStatistics).substr(0, 4), "v=1 ");
}

TEST(PlayStatistics, TheRecordReadsBackAndAnUnreadableOneIsSetAsideWithALogLine) {
    PlayCounts c;
    // Close to the top of a signed 64-bit integer, so a detour through a double or a narrower type
    // could show up in the round trip.
    c.spinsPaid = 9'000'000'000'000'000'000;
    c.won = 12'345;
    c.doubleUpNet = -2'500;
    c.prizes[size_t(PrizeGame::HorseRace)] = 1;
    // Amounts are written in coins with up to three decimals, so 12'345 thousandths become 12.345,
    // while spin counts stay plain whole numbers. The second argument is the open series total.
    const std::string text = PlayStatistics::RecordText(c, 7'000);
    EXPECT_NE(text.find(" won=12.345"), std::string::npos) << text;
    EXPECT_NE(text.find(" doublenet=-2.5"), std::string::npos) << text;
    EXPECT_NE(text.find(" horse=0.001"), std::string::npos) << text;
    const auto back = PlayStatistics::ParseRecord(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->counts, c);
    EXPECT_EQ(back->openSeries, 7'000);
    // a later build's field is skipped, not refused
    EXPECT_TRUE(PlayStatistics::ParseRecord("v=1 spins=3 shinynew=5").has_value());

    // Among the refusals are a missing or different version, a word for a number, a fourth decimal
    // that thousandths can't hold, a doubled sign, a count beyond 64 bits and a field with no
    // value.
    for (const char* broken : {"", "spins=3", "v=2 spins=3", "v=1 spins=three", "v=1 won=1.2345", "v=1 bet=--1",
                               "v=1 spins=99999999999999999999", "v=1 spins"}) {
        SCOPED_TRACE(broken);
        EXPECT_FALSE(PlayStatistics::ParseRecord(broken).has_value());
    }

    Store store;
    auto prefs = store.Open();
    // The bad record must be in place before the constructor runs, because that is where it is
    // read, logged and removed.
    prefs->SetString(prefkeys::kPlayStatistics, "v=1 spins=lots");
    PlayStatistics stats(*prefs, store.clock, store.log);
    EXPECT_EQ(stats.lifetime(), PlayCounts{});
    EXPECT_FALSE(prefs->HasKey(prefkeys::kPlayStatistics));
    EXPECT_TRUE(store.log.Contains("STATS: the stored statistics are unreadable"));
    // One spin is enough to write a readable record again, counting from zero.
    stats.SpinSettled(Paid(20, 0), 0);
    EXPECT_EQ(PlayStatistics::ParseRecord(prefs->GetString(prefkeys::kPlayStatistics))->counts.spinsPaid, 1);
}

TEST(PlayStatistics, ALifetimeResetKeepsTheSessionAndIsStored) {
    Store store;
    auto prefs = store.Open();
    PlayStatistics stats(*prefs, store.clock, store.log);
    stats.SpinSettled(Paid(20, 40), 0);
    stats.ResetLifetime();
    EXPECT_EQ(stats.session().spinsPaid, 1);
    EXPECT_EQ(stats.lifetime(), PlayCounts{});
    // With nothing bet there is no ratio to show, so the text is a dash.
    EXPECT_EQ(ReturnText(stats.lifetime()), "\u2014");
    // The first object is still alive here, so the empty lifetime read back was stored by
    // ResetLifetime itself and not by a destructor.
    PlayStatistics again(*prefs, store.clock, store.log);
    EXPECT_EQ(again.lifetime(), PlayCounts{});
}

}  // namespace
}  // namespace sundral
