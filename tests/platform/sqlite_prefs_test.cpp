// The SQLite preference store on real files: defaults, types, durability, recovery from a bad
// file, and a writer killed with SIGKILL in the middle of its writes.
#include "platform/sqlite/sqlite_prefs.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

#include "core/log.h"
#include "fixtures/temp_folder.h"
#include "tests/support/storage_faults.h"

namespace sundral {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::filesystem::path> MovedAsideFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("prefs.sqlite.corrupt-")) found.push_back(entry.path());
    return found;
}

class SqlitePrefsTest : public ::testing::Test {
protected:
    SqlitePrefsTest() { log.SetEchoToStderr(false); }
    std::filesystem::path File() const { return folder / "prefs.sqlite"; }
    std::unique_ptr<SqlitePrefs> Open() { return SqlitePrefs::Open(File(), log); }

    TempFolder folder;
    Log log;
};

TEST_F(SqlitePrefsTest, AKeyNeverWrittenReadsZeroOrEmpty) {
    auto prefs = Open();
    EXPECT_FALSE(prefs->HasKey("Coins"));
    EXPECT_EQ(prefs->GetInt("Coins"), 0);
    EXPECT_EQ(prefs->GetFloat("Coins"), 0.0f);
    EXPECT_EQ(prefs->GetString("Coins"), "");
    EXPECT_EQ(log.ErrorCount(), 0u);
}

TEST_F(SqlitePrefsTest, AKeyReadAsAnotherTypeThanItWasWrittenWithReadsTheDefault) {
    auto prefs = Open();
    prefs->SetInt("i", 7);
    prefs->SetFloat("f", 2.5f);
    prefs->SetString("s", "12");
    EXPECT_EQ(prefs->GetInt("i"), 7);
    EXPECT_EQ(prefs->GetFloat("i"), 0.0f);
    EXPECT_EQ(prefs->GetString("i"), "");
    EXPECT_EQ(prefs->GetInt("f"), 0);
    EXPECT_EQ(prefs->GetFloat("f"), 2.5f);
    EXPECT_EQ(prefs->GetString("f"), "");
    EXPECT_EQ(prefs->GetInt("s"), 0);  // a string of digits is still a string
    EXPECT_EQ(prefs->GetFloat("s"), 0.0f);
    EXPECT_EQ(prefs->GetString("s"), "12");
    // writing another type replaces the value and its type
    prefs->SetString("i", "now text");
    EXPECT_EQ(prefs->GetInt("i"), 0);
    EXPECT_EQ(prefs->GetString("i"), "now text");
}

TEST_F(SqlitePrefsTest, ValuesComeBackExactlyAfterReopening) {
    const std::string awkwardKey = "x'); DROP TABLE prefs; --";
    const std::string text = std::string("Grüße | \"quoted\"\nline two\0after nul", 36);
    {
        auto prefs = Open();
        prefs->SetInt("min", std::numeric_limits<int>::min());
        prefs->SetInt("max", std::numeric_limits<int>::max());
        prefs->SetFloat("coins", 1234567.875f);
        prefs->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        prefs->SetString(awkwardKey, text);
        prefs->SetString("empty", "");
        prefs->SetInt("gone", 1);
        prefs->DeleteKey("gone");
    }
    auto prefs = Open();
    EXPECT_EQ(prefs->GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(prefs->GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(prefs->GetFloat("coins"), 1234567.875f);
    EXPECT_EQ(prefs->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(prefs->GetString(awkwardKey), text);
    EXPECT_TRUE(prefs->HasKey("empty"));
    EXPECT_EQ(prefs->GetString("empty"), "");
    EXPECT_FALSE(prefs->HasKey("gone"));
    EXPECT_EQ(log.ErrorCount(), 0u);
}

TEST_F(SqlitePrefsTest, SaveLeavesEveryValueInTheDatabaseFileItself) {
    auto prefs = Open();
    for (int i = 0; i < 50; ++i) prefs->SetInt("k" + std::to_string(i), i);
    ASSERT_TRUE(prefs->Save());
    // the main file alone, without its write-ahead log, already holds the values
    const auto copy = folder / "copy.sqlite";
    std::filesystem::copy_file(File(), copy);
    auto copied = SqlitePrefs::Open(copy, log);
    EXPECT_EQ(copied->GetInt("k49"), 49);
    EXPECT_EQ(log.ErrorCount(), 0u);
}

TEST_F(SqlitePrefsTest, ABadFileIsMovedAsideAndPlayStartsFromAFreshStore) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> spoil;
    };
    const Case cases[] = {
        {"not a database", [](const auto& p) { WriteAll(p, std::string(5000, 'x')); }},
        {"damaged pages",
         [this](const auto& p) {
             {
                 auto prefs = SqlitePrefs::Open(p, log);
                 for (int i = 0; i < 400; ++i) prefs->SetString("key" + std::to_string(i), std::string(200, 'v'));
             }
             std::string bytes = ReadAll(p);
             ASSERT_GT(bytes.size(), 20000u);
             for (size_t i = 8192; i < 16384; ++i) bytes[i] = char(i * 7);
             WriteAll(p, bytes);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directories(folder.Path());
        c.spoil(File());
        const bool wasFile = std::filesystem::is_regular_file(File());
        const std::string original = wasFile ? ReadAll(File()) : "";
        log.Clear();

        auto prefs = Open();
        EXPECT_TRUE(log.Contains("PREFS: database")) << "no error line";
        EXPECT_EQ(log.ErrorCount(), 1u);
        const auto moved = MovedAsideFiles(folder.Path());
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(prefs->Database()->MovedAsideTo(), moved[0]);
        if (wasFile) {
            EXPECT_EQ(ReadAll(moved[0]), original) << "the bad file was changed";
        }
        EXPECT_FALSE(prefs->HasKey("key1"));
        prefs->SetFloat("Coins", 1000);
        EXPECT_EQ(Open()->GetFloat("Coins"), 1000.0f);
    }
}

TEST_F(SqlitePrefsTest, AFileOfAnotherSchemaIsMovedAsideAsNotOurs) {
    const std::pair<const char*, const char*> cases[] = {
        {"other columns", "CREATE TABLE prefs (name TEXT, data BLOB); INSERT INTO prefs VALUES ('Coins', 'x');"},
        {"a view", "CREATE TABLE t (key, kind, value); CREATE VIEW prefs AS SELECT * FROM t;"},
    };
    for (const auto& [what, sql] : cases) {
        SCOPED_TRACE(what);
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directories(folder.Path());
        {
            auto db = SqliteDatabase::Open(File(), log);
            ASSERT_TRUE(db->Exec(sql));
        }
        log.Clear();
        auto prefs = Open();
        EXPECT_EQ(log.ErrorCount(), 1u);
        EXPECT_TRUE(log.Contains("is not a store of this game")) << log.Lines().back().text;
        ASSERT_TRUE(prefs->Database()->MovedAsideTo());
        EXPECT_NE(prefs->Database()->MovedAsideTo()->string().find(".foreign-"), std::string::npos);
        prefs->SetInt("Level", 3);
        EXPECT_EQ(Open()->GetInt("Level"), 3);
        EXPECT_EQ(prefs->SavingProblem(), "");
    }
}

TEST_F(SqlitePrefsTest, AFileThatCannotBeReadIsLeftAloneAndTheRunPlaysInMemory) {
    // a folder where the file should be, and (as an unprivileged user) a file without read rights
    std::filesystem::create_directory(File());
    auto prefs = Open();
    EXPECT_TRUE(std::filesystem::is_directory(File()));
    EXPECT_TRUE(MovedAsideFiles(folder.Path()).empty());
    EXPECT_TRUE(prefs->Database()->Unreadable());
    EXPECT_EQ(prefs->SavingProblem(), "the saved game cannot be read");
    prefs->SetInt("Level", 2);
    EXPECT_EQ(prefs->GetInt("Level"), 2) << "the run goes on in memory";
    EXPECT_EQ(log.ErrorCount(), 1u);
    std::filesystem::remove(File());

    {
        auto good = Open();
        good->SetDouble("Coins", 5000);
    }
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
    std::filesystem::permissions(File(), std::filesystem::perms::none);
    const std::string before = ReadAll(File());
    const int verdict = test::InChild([&] {
        if (!test::BecomeUnprivileged()) return test::kCannotSetUp;
        Log childLog;
        childLog.SetEchoToStderr(false);
        auto locked = SqlitePrefs::Open(File(), childLog);
        if (!locked->Database()->Unreadable()) return 3;
        locked->SetDouble("Coins", 1000);
        locked->Save();
        return childLog.ErrorCount() == 1 ? 0 : 4;
    });
    if (verdict == test::kCannotSetUp) GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(verdict, 0);
    std::filesystem::permissions(File(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(ReadAll(File()), before) << "the unreadable file was changed";
    EXPECT_TRUE(MovedAsideFiles(folder.Path()).empty());
    EXPECT_EQ(Open()->GetDouble("Coins"), 5000.0);
}

TEST_F(SqlitePrefsTest, DoublesCountEveryCoinAndFloatsWrittenBeforeReadAsDoubles) {
    {
        auto prefs = Open();
        prefs->SetFloat("Coins", 16777216.0f);
        prefs->SetDouble("a", 16777217.0);
        prefs->SetDouble("b", 600000001.0);
        prefs->SetDouble("c", 1e12 + 1);
        prefs->SetDouble("d", 0.125);
    }
    auto prefs = Open();
    EXPECT_EQ(prefs->GetDouble("Coins"), 16777216.0);
    EXPECT_EQ(prefs->GetDouble("a"), 16777217.0);
    EXPECT_EQ(prefs->GetDouble("b"), 600000001.0);
    EXPECT_EQ(prefs->GetDouble("c"), 1e12 + 1);
    EXPECT_EQ(prefs->GetFloat("d"), 0.125f) << "one type with the floats";
    prefs->SetDouble("huge", 1e39);
    EXPECT_EQ(prefs->GetFloat("huge"), std::numeric_limits<float>::infinity());
}

TEST_F(SqlitePrefsTest, ATransactionReachesTheFileWholeOrNotAtAll) {
    auto prefs = Open();
    prefs->SetDouble("Coins", 1000);
    const int verdict = test::InChild([&] {
        auto child = Open();
        child->BeginTransaction(true);
        child->SetDouble("Coins", 980);
        child->SetDouble("Experience", 20);
        child->SetString("SpinInFlight", "spin");
        raise(SIGKILL);
        return 0;
    });
    EXPECT_EQ(verdict, 128 + SIGKILL);
    auto after = Open();
    EXPECT_EQ(after->GetDouble("Coins"), 1000.0);
    EXPECT_FALSE(after->HasKey("Experience"));
    EXPECT_FALSE(after->HasKey("SpinInFlight"));
    {
        PrefsTransaction t(*after, true);
        after->SetDouble("Coins", 980);
        after->SetDouble("Experience", 20);
        EXPECT_EQ(after->GetDouble("Coins"), 980.0) << "a transaction reads its own writes";
    }
    EXPECT_EQ(Open()->GetDouble("Experience"), 20.0);
}

TEST_F(SqlitePrefsTest, ABadValueSetAsideIsKeptExactlyBesideItsReplacement) {
    auto prefs = Open();
    ASSERT_TRUE(prefs->Database()->Exec("INSERT INTO prefs VALUES ('Coins', 2, x'00ff10')"));
    EXPECT_EQ(prefs->Describe("Coins"), "a blob of 3 bytes (stored as float)");
    prefs->SetAside("Coins");
    prefs->SetDouble("Coins", 1000);
    auto kept = prefs->Database()->Prepare("SELECT hex(value), kind FROM prefs_set_aside WHERE key = 'Coins'");
    ASSERT_EQ(kept.Step(), SQLITE_ROW);
    EXPECT_EQ(kept.ColumnText(0), "00FF10");
    EXPECT_EQ(kept.ColumnInt64(1), 2);
    EXPECT_EQ(prefs->GetDouble("Coins"), 1000.0);
}

TEST_F(SqlitePrefsTest, TheWriteAheadLogStaysAFewHundredKilobytesOverLongPlay) {
    auto prefs = Open();
    uintmax_t largest = 0;
    for (int i = 0; i < 20000; ++i) {
        prefs->SetDouble("Coins", 1000.0 + i);
        prefs->SetString("SpinInFlight" + std::to_string(i % 50), std::string(100, 'x'));
        if (i % 500 == 0) largest = std::max(largest, std::filesystem::file_size(folder / "prefs.sqlite-wal"));
    }
    EXPECT_LT(largest, 600u * 1024) << "the log grew to " << largest << " bytes";
}

TEST_F(SqlitePrefsTest, WritesToAFullDiskWaitInMemoryAndAreSavedWhenThereIsRoom) {
    const int verdict = test::InChild([&] {
        if (!test::MountSmallTmpfs(folder.Path(), 1 << 20)) return test::kCannotSetUp;
        Log childLog;
        childLog.SetEchoToStderr(false);
        auto prefs = SqlitePrefs::Open(File(), childLog);
        prefs->retryPause = std::chrono::milliseconds(0);
        prefs->SetDouble("Coins", 1000);
        if (!test::FillDisk(folder / "filler")) return test::kCannotSetUp;
        // enough writes to need new pages of the log
        for (int i = 0; i < 300; ++i) prefs->SetString("k" + std::to_string(i), std::string(500, 'v'));
        prefs->SetDouble("Coins", 1234);
        if (prefs->UnsavedCount() == 0) return 3;
        if (prefs->SavingProblem() != "the disk is full") return 4;
        if (prefs->GetDouble("Coins") != 1234.0 || prefs->GetString("k299").size() != 500) return 5;
        if (childLog.ErrorCount() != 1) {
            for (const auto& line : childLog.Lines()) std::fprintf(stderr, "%s\n", line.text.c_str());
            return 6;
        }
        std::filesystem::remove(folder / "filler");
        prefs->SetDouble("Coins", 1300);
        if (prefs->UnsavedCount() != 0 || !prefs->SavingProblem().empty()) return 7;
        prefs.reset();
        auto reopened = SqlitePrefs::Open(File(), childLog);
        if (reopened->GetDouble("Coins") != 1300.0 || reopened->GetString("k299").size() != 500) return 8;
        if (reopened->Database()->MovedAsideTo()) return 9;
        return 0;
    });
    if (verdict == test::kCannotSetUp) GTEST_SKIP() << "cannot mount a tmpfs here";
    EXPECT_EQ(verdict, 0);
}

TEST_F(SqlitePrefsTest, AReadOnlyFileIsReadAndTheRunsWritesWaitInMemory) {
    {
        auto prefs = Open();
        prefs->SetDouble("Coins", 5000);
    }
    namespace fs = std::filesystem;
    fs::permissions(folder.Path(), fs::perms::all);
    fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = ReadAll(File());
    const int verdict = test::InChild([&] {
        if (!test::BecomeUnprivileged()) return test::kCannotSetUp;
        Log childLog;
        childLog.SetEchoToStderr(false);
        auto prefs = SqlitePrefs::Open(File(), childLog);
        if (prefs->GetDouble("Coins") != 5000.0) return 3;
        for (int i = 0; i < 100; ++i) prefs->SetDouble("Coins", 5000.0 + i);
        if (prefs->GetDouble("Coins") != 5099.0) return 4;
        if (prefs->SavingProblem().empty()) return 5;
        prefs->Save();
        return childLog.ErrorCount() == 1 ? 0 : 6;
    });
    if (verdict == test::kCannotSetUp) GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(verdict, 0);
    EXPECT_EQ(ReadAll(File()), before);
    EXPECT_TRUE(MovedAsideFiles(folder.Path()).empty());
}

// One writer process killed with SIGKILL after it has reported `reportedWrites` writes; every
// write it reported as returned must be in the reopened store, and the store must be sound.
void KillWriterAndCheck(const std::filesystem::path& file, int killAfter) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        Log childLog;
        childLog.SetEchoToStderr(false);
        auto prefs = SqlitePrefs::Open(file, childLog);
        for (int n = 0; n < 10'000'000; ++n) {
            prefs->SetInt("int." + std::to_string(n), n);
            prefs->SetFloat("Coins", float(n) + 0.5f);
            prefs->SetString("last", std::to_string(n));
            if (write(fds[1], &n, sizeof n) != sizeof n) break;
        }
        _exit(0);
    }
    close(fds[1]);
    std::vector<int> reported;
    int n = 0;
    while (read(fds[0], &n, sizeof n) == sizeof n) {
        reported.push_back(n);
        if (int(reported.size()) == killAfter) kill(child, SIGKILL);
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer was not killed";
    ASSERT_GE(int(reported.size()), killAfter);

    Log log;
    log.SetEchoToStderr(false);
    auto prefs = SqlitePrefs::Open(file, log);
    EXPECT_EQ(log.ErrorCount(), 0u) << "the store did not reopen cleanly";
    EXPECT_FALSE(prefs->Database()->MovedAsideTo().has_value());
    for (int v : reported) ASSERT_EQ(prefs->GetInt("int." + std::to_string(v)), v) << "lost write " << v;
    const int last = reported.back();
    const float coins = prefs->GetFloat("Coins");
    EXPECT_TRUE(coins == float(last) + 0.5f || coins == float(last) + 1.5f) << coins << " after " << last;
    const std::string lastText = prefs->GetString("last");
    EXPECT_TRUE(lastText == std::to_string(last) || lastText == std::to_string(last + 1)) << lastText;
}

TEST_F(SqlitePrefsTest, AWriterKilledMidWriteLosesNoReturnedWriteAndLeavesASoundStore) {
    for (int killAfter : {1, 150, 700}) {
        SCOPED_TRACE("killed after " + std::to_string(killAfter) + " writes");
        const auto file = folder / ("killed-" + std::to_string(killAfter) + ".sqlite");
        KillWriterAndCheck(file, killAfter);
    }
}

}  // namespace
}  // namespace sundral
