// The profile's stored values checked key by key (wrong types, out-of-range values, missing keys
// one by one), exact coins at the sizes a float loses, and stores that are damaged or cannot be
// used: nothing the player owns is lost and each problem is told once.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>

#include "core/log.h"
#include "fmt/format.h"
#include "profile/play_statistics.h"
#include "profile/pref_keys.h"
#include "tests/profile/profile_world.h"
#include "tests/support/storage_faults.h"

namespace sundral::test {
namespace {

using namespace prefkeys;
namespace fs = std::filesystem;

// A row written as an edited or damaged file would hold it.
void WriteRaw(const fs::path& dir, const std::string& sql) {
    Log log;
    log.SetEchoToStderr(false);
    auto db = SqliteDatabase::Open(dir / "prefs.sqlite", log);
    ASSERT_TRUE(db->Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                         "WITHOUT ROWID"));
    ASSERT_TRUE(db->Exec(sql)) << sql;
}

// A profile of level 5 with 14,000 experience and 5,000 coins, as the game writes one.
void WriteLevelFiveProfile(const fs::path& dir) {
    Launch run(dir);
    UserData& u = run.Start();
    u.AddCoins(4000, false, 1);
    for (int i = 0; i < 5; ++i) u.AddExperience(2800);
    u.SavePrefs();
    ASSERT_EQ(u.level, 6);
}

TEST(StoredValues, ABalanceCountsEveryCoinAtTheSizesAFloatLoses) {
    for (double balance : {16777216.0, 599999999.0, 1e12}) {
        SCOPED_TRACE(balance);
        SharedDataDir dir;
        {
            Launch run(dir.path());
            UserData& u = run.Start();
            u.AddCoins(balance - u.coins, false, 1);
            u.AddCoins(1, false, 1);
            EXPECT_EQ(u.coins, balance + 1);
        }
        Launch again(dir.path());
        UserData& u = again.Start();
        EXPECT_EQ(u.coins, balance + 1);
        u.coins -= 20;
        u.fluxCoins = u.coins;
        u.UpdateUserInfo();
        EXPECT_EQ(CoinText(u.coins), fmt::format("{:.0f}", balance - 19)) << "plain digits, no exponent";
    }
}

TEST(StoredValues, ABalanceWrittenAsA32BitFloatStillReads) {
    SharedDataDir dir;
    WriteRaw(dir.path(), "INSERT INTO prefs VALUES ('Coins', 2, 16777216.0), ('Level', 1, 3)");
    Launch run(dir.path());
    UserData& u = run.Start();
    EXPECT_EQ(u.coins, 16777216.0);
    EXPECT_EQ(u.level, 3);
    EXPECT_EQ(u.experienceToLevel, 7000) << "the missing threshold follows the level";
    EXPECT_EQ(u.lastLevelExperience, 4000);
}

TEST(StoredValues, AValueAKeyCannotHoldIsToldOnceSetAsideAndReplacedByItsFallback) {
    struct Case {
        const char* key;
        const char* stored;
        // what the profile reads instead
        std::function<double(UserData&)> field;
        double expected;
    };
    const Case cases[] = {
        {"Coins", "(2, 'abc')", [](UserData& u) { return u.coins; }, 1000},
        {"Coins", "(3, '1e39')", [](UserData& u) { return u.coins; }, 1000},
        {"Coins", "(2, x'0102')", [](UserData& u) { return u.coins; }, 1000},
        {"Coins", "(2, NULL)", [](UserData& u) { return u.coins; }, 1000},
        {"Coins", "(2, -500.0)", [](UserData& u) { return u.coins; }, 1000},
        {"ExperienceToLevel", "(2, -1e9)", [](UserData& u) { return u.experienceToLevel; }, 1000},
        {"ExperienceToLevel", "(2, 0.0)", [](UserData& u) { return u.experienceToLevel; }, 1000},
        {"DoubleWinPayoutTimer", "(2, 100000.0)", [](UserData& u) { return u.doubleWinPayoutTimer; }, 300},
        {"MoreBonusTimer", "(2, -5.0)", [](UserData& u) { return u.moreBonusTimer; }, 0},
        {"BonusGame", "(1, 9)", [](UserData& u) { return u.bonusGame; }, 5},
        {"TempBonusFrequency", "(1, 17)", [](UserData& u) { return u.tempBonusFrequency; }, -1},
        {"Level", "(1, 0)", [](UserData& u) { return u.level; }, 1},
        {"CascadeFreeSpins", "(1, -2)", [](UserData& u) { return u.cascadeFreeSpins; }, 0},
        {"CascadeFreeSpins", "(1, 2000000)", [](UserData& u) { return u.cascadeFreeSpins; }, 0},
        {"CascadeFreeSpins", "(2, 1.5)", [](UserData& u) { return u.cascadeFreeSpins; }, 0},
        {"CascadeFreeSpins", "(3, 'many')", [](UserData& u) { return u.cascadeFreeSpins; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
        SharedDataDir dir;
        WriteRaw(dir.path(), std::string("INSERT INTO prefs VALUES ('") + c.key + "', " + std::string(c.stored).substr(1));
        Launch run(dir.path());
        UserData& u = run.Start();
        EXPECT_EQ(c.field(u), c.expected);
        EXPECT_EQ(run.h.log().Count(std::string("PROFILE: \"") + c.key + "\" holds"), 1u) << "told once, by key";
        // the bad value is kept aside exactly, beside the fallback now in its place
        auto kept = std::static_pointer_cast<SqlitePrefs>(run.store)->Database()->Prepare(
            "SELECT count(*) FROM prefs_set_aside WHERE key = ?1");
        kept.Bind(1, std::string_view(c.key));
        ASSERT_EQ(kept.Step(), SQLITE_ROW);
        EXPECT_EQ(kept.ColumnInt64(0), 1);
    }
}

TEST(StoredValues, MissingKeysAreDefaultedOneByOneNeverAsTheFirstRunSet) {
    SharedDataDir dir;
    WriteLevelFiveProfile(dir.path());
    {
        Launch run(dir.path());
        run.store->DeleteKey(kCoins);
        run.store->DeleteKey(kLastLevelExperience);
        run.store->DeleteKey(kExperienceToLevel);
    }
    Launch run(dir.path());
    UserData& u = run.Start();
    EXPECT_EQ(u.coins, 1000) << "a missing balance starts again at the first-run balance";
    EXPECT_EQ(u.level, 6) << "the rest of the profile stays";
    EXPECT_EQ(u.experience, 14000);
    EXPECT_EQ(u.lastLevelExperience, 13000) << "worked out from the level";
    EXPECT_EQ(u.experienceToLevel, 16000);
    u.AddExperience(20);
    EXPECT_EQ(u.level, 6) << "no level-up from a threshold below the experience";
}

TEST(StoredValues, ALevelThatIsMissingFollowsItsThreshold) {
    SharedDataDir dir;
    WriteLevelFiveProfile(dir.path());
    {
        Launch run(dir.path());
        run.store->DeleteKey(kLevel);
    }
    Launch run(dir.path());
    EXPECT_EQ(run.Start().level, 6);
}

// ---- Stores that cannot be used -------------------------------------------------------------

// 5,000 coins on disk; `spoil` makes the store unusable in some way; a launch then plays and
// earns. The coins on disk are never fewer than 5,000 and exactly one error line tells.
struct Unusable {
    const char* what;
    // in the child: what goes wrong (false: cannot be set up here)
    std::function<bool(const fs::path& dir)> spoil;
    // the notice the player sees ("" for a store moved aside and begun again)
    bool notice;
};

TEST(StoredValues, AStoreThatCannotBeUsedLosesNothingAndIsToldOnce) {
    const Unusable cases[] = {
        {"a full disk",
         [](const fs::path& dir) {
             // the store moves to a small tmpfs of its own (the disk fills once the game runs)
             std::ifstream in(dir / "prefs.sqlite", std::ios::binary);
             const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
             if (bytes.empty() || !MountSmallTmpfs(dir, 1 << 20)) return false;
             std::ofstream(dir / "prefs.sqlite", std::ios::binary) << bytes;
             return true;
         },
         true},
        {"a read-only file",
         [](const fs::path& dir) {
             fs::permissions(dir, fs::perms::all);
             fs::permissions(dir / "prefs.sqlite", fs::perms::owner_read | fs::perms::others_read);
             return BecomeUnprivileged();
         },
         true},
        {"a read-only folder",
         [](const fs::path& dir) {
             for (const auto& e : fs::directory_iterator(dir)) fs::permissions(e.path(), fs::perms::all);
             fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
             return BecomeUnprivileged();
         },
         true},
    };
    for (const Unusable& c : cases) {
        SCOPED_TRACE(c.what);
        SharedDataDir dir;
        {
            Launch run(dir.path());
            UserData& u = run.Start();
            u.AddCoins(4000, false, 1);
        }
        const int verdict = InChild([&] {
            if (!c.spoil(dir.path())) return kCannotSetUp;
            Launch run(dir.path());
            std::static_pointer_cast<SqlitePrefs>(run.store)->retryPause = std::chrono::milliseconds(0);
            UserData& u = run.Start();
            if (u.coins != 5000) {
                for (const auto& line : run.h.log().Lines()) std::fprintf(stderr, "%s\n", line.text.c_str());
                return 3;
            }
            if (std::string(c.what) == "a full disk" && !FillDisk(dir.path() / "filler")) return kCannotSetUp;
            for (int i = 0; i < 200; ++i) u.AddCoins(10, false, 1);
            if (u.coins != 7000) return 4;
            if (c.notice && run.prefs->SavingProblem().empty()) return 5;
            u.SavePrefs();
            size_t prefsErrors = 0;
            for (const auto& line : run.h.log().Lines())
                if (line.level == LogLevel::Error && line.text.starts_with("PREFS:")) ++prefsErrors;
            if (prefsErrors != 1) {
                for (const auto& line : run.h.log().Lines()) std::fprintf(stderr, "%s\n", line.text.c_str());
                return 6;
            }
            // a full disk that has room again takes everything the run kept
            if (std::string(c.what) == "a full disk") {
                fs::remove(dir.path() / "filler");
                u.AddCoins(1, false, 1);
                Log check;
                check.SetEchoToStderr(false);
                if (SqlitePrefs::Open(dir.path() / "prefs.sqlite", check)->GetDouble(kCoins) != 7001) return 7;
            }
            return 0;
        });
        if (verdict == kCannotSetUp) {
            std::printf("skipped: %s cannot be set up here\n", c.what);
            continue;
        }
        EXPECT_EQ(verdict, 0);
        // nothing on the player's own disk was lost or moved
        Launch after(dir.path());
        EXPECT_GE(after.Start().coins, 5000);
        for (const auto& e : fs::directory_iterator(dir.path()))
            EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
    }
}

TEST(StoredValues, AStoreOfAnotherSchemaIsMovedAsideAndTheGameBeginsAfresh) {
    for (const char* sql : {"CREATE TABLE prefs (name TEXT, data BLOB)", "CREATE VIEW prefs AS SELECT 1 AS key"}) {
        SCOPED_TRACE(sql);
        SharedDataDir dir;
        {
            Log log;
            log.SetEchoToStderr(false);
            ASSERT_TRUE(SqliteDatabase::Open(dir.path() / "prefs.sqlite", log)->Exec(sql));
        }
        Launch run(dir.path());
        UserData& u = run.Start();
        EXPECT_EQ(u.coins, 1000);
        EXPECT_EQ(run.h.log().Count("is not a store of this game"), 1u);
        EXPECT_EQ(run.h.log().Count("cannot write"), 0u) << "a store that opens but takes no writes is not played on";
        u.AddCoins(5, false, 1);
        EXPECT_EQ(run.prefs->SavingProblem(), "");
    }
}

}  // namespace
}  // namespace sundral::test

namespace sundral::test {
namespace {

TEST(PlayUnderWay, AnExternalGamesResultLeftInItsCarrierSurvivesTheRunForTheMachineToCredit) {
    SharedDataDir dir;
    {
        Launch run(dir.path());
        UserData& u = run.Start();
        u.isWheelScene = true;
        u.inExternalBonusGame = true;
        WheelScore::Class(run.h.engine().runState).coins = 700;
        // the frame in which the game writes its result and leaves
        run.h.Step();
    }
    Launch run(dir.path());
    UserData& u = run.Start();
    EXPECT_TRUE(u.isWheelScene);
    EXPECT_TRUE(u.inExternalBonusGame);
    EXPECT_EQ(WheelScore::Class(run.h.engine().runState).coins, 700);
    // credited and handed back in one transaction: the record goes with the flag
    u.AddCoins(700, true, 1);
    u.isWheelScene = false;
    u.inExternalBonusGame = false;
    u.StoreChanges();
    EXPECT_FALSE(run.store->HasKey(prefkeys::kHandOver));
}

TEST(PlayUnderWay, ASpinRecordReadsBackWithThePartOfItsWinPaidAndItsMachineAndRefusesWhatItCannotHold) {
    const SpinOutcome cascade{.number = 7, .bet = 20, .win = 36.5, .freeSpins = 3, .paid = 12.25, .cascade = true};
    EXPECT_EQ(SpinOutcomeText(cascade), "n=7 bet=20 win=36.5 series=0 free=3 bonus=0 cascade=1 paid=12.25");
    const auto back = ParseSpinOutcome(SpinOutcomeText(cascade));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->paid, 12.25);
    EXPECT_EQ(back->win, 36.5);
    EXPECT_EQ(back->freeSpins, 3);
    EXPECT_TRUE(back->cascade);
    // a record written before parts were paid (the reel machine's always) has paid nothing, and
    // one without a machine is the reel machine's (as the cascade's were before they said so)
    EXPECT_EQ(SpinOutcomeText({.number = 3, .bet = 20, .win = 40}), "n=3 bet=20 win=40 series=0 free=0 bonus=0");
    const auto plain = ParseSpinOutcome("n=3 bet=20 win=40 series=0 free=0 bonus=0");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->paid, 0);
    EXPECT_FALSE(plain->cascade);
    for (const char* bad : {"n=3 bet=20 win=40 series=0 free=0 bonus=0 paid=41",
                            "n=3 bet=20 win=40 series=0 free=0 bonus=0 paid=-1",
                            "n=3 bet=20 win=40 series=0 free=0 bonus=0 paid=",
                            "n=3 bet=20 win=40 series=0 free=0 bonus=0 paid=nan",
                            "n=3 bet=20 win=40 series=0 free=0 bonus=0 cascade=2",
                            "n=3 bet=20 win=40 series=0 free=0 bonus=0 cascade=yes"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseSpinOutcome(bad)) << "more paid than won, no number or no machine: the record is not used";
    }
}

// A cascade spin left in flight is settled on the launch the cascade's way: its win to the
// balance even for a free spin, its free spins owed to the cascade machine, the reel machine's
// series untouched; a reel spin's as before.
TEST(PlayUnderWay, ASpinLeftInFlightSettlesOnLaunchToTheFreeSpinsOfItsOwnMachine) {
    struct Case {
        const char* record;
        double coins;
        int cascadeOwed;
        int seriesLeft;
        double seriesTotal;
        int64_t freeSpinsCounted;
    };
    const Case cases[] = {
        {"n=9 bet=20 win=30 series=0 free=3 bonus=0 cascade=1 paid=10", 1020, 4 + 3, 0, 0, 0},
        {"n=9 bet=0 win=30 series=1 free=3 bonus=0 cascade=1 paid=10", 1020, 4 + 3, 0, 0, 1},
        {"n=9 bet=0 win=30 series=1 free=0 bonus=0 cascade=1", 1030, 4, 0, 0, 1},
        {"n=9 bet=20 win=30 series=0 free=3 bonus=0", 1030, 4, 3, 0, 0},
        {"n=9 bet=0 win=30 series=1 free=3 bonus=0", 1000, 4, 3, 30, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        SharedDataDir dir;
        WriteRaw(dir.path(), std::string("INSERT INTO prefs VALUES ('SpinInFlight', 3, '") + c.record + "')");
        WriteRaw(dir.path(), "INSERT INTO prefs VALUES ('CascadeFreeSpins', 1, 4)");
        Launch run(dir.path());
        UserData& u = run.Start();
        EXPECT_FALSE(u.SpinInFlight());
        EXPECT_EQ(u.coins, c.coins);
        EXPECT_EQ(u.cascadeFreeSpins, c.cascadeOwed);
        EXPECT_EQ(run.store->GetInt(kCascadeFreeSpins), c.cascadeOwed);
        EXPECT_EQ(u.scattersLeft, c.seriesLeft);
        EXPECT_EQ(u.totalFreeCoins, c.seriesTotal);
        EXPECT_EQ(StatisticsOf(run.h.engine()).session().freeSpins, c.freeSpinsCounted);
    }
}

// A spin left unsettled by a machine whose scene was left (the cascade's, for the lobby, then
// the reel machine) is paid, its free spins owed, before the next spin takes its place.
TEST(PlayUnderWay, ASpinAcceptedWhileAnotherIsInFlightSettlesTheOtherFirst) {
    SharedDataDir dir;
    WriteRaw(dir.path(), "INSERT INTO prefs VALUES ('Coins', 1, 1000)");
    Launch run(dir.path());
    UserData& u = run.Start();
    u.AcceptSpin({.bet = 20, .win = 30, .freeSpins = 3, .cascade = true});
    u.PaySpinPart(10, false, 0);
    ASSERT_TRUE(u.SpinInFlight());
    EXPECT_EQ(u.coins, 990);
    u.AcceptSpin({.bet = 20, .win = 0});
    EXPECT_EQ(u.coins, 990 + 20 - 20) << "the rest of the first spin's win is paid, then the new bet taken";
    EXPECT_EQ(u.cascadeFreeSpins, 3);
    EXPECT_EQ(run.store->GetInt(kCascadeFreeSpins), 3);
    ASSERT_TRUE(u.SpinInFlight());
    EXPECT_FALSE(u.SpinInFlight()->cascade) << "the new spin is the one in flight";
    EXPECT_EQ(ParseSpinOutcome(run.store->GetString(kSpinInFlight))->number, u.SpinInFlight()->number);
    EXPECT_TRUE(run.h.log().Contains("settled with its win of 30 (10 paid before) and its 3 free spins"));
}

}  // namespace
}  // namespace sundral::test
