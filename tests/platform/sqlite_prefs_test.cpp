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
#include <map>
#include <random>
#include <vector>

#include "core/log.h"
#include "fixtures/temp_folder.h"
#include "tests/support/storage_faults.h"

namespace sundral {
namespace {

// Checks the preference store on real database files, in healthy use and under damage. Healthy
// tests write through one store, close or reopen it, and compare what a second one reads. Damage
// is a table of cases: each spoils a store in its own folder, and OpenDamaged then opens it, plays
// on it and checks what must hold. Work that drops rights, mounts a disk or dies by a signal runs
// in a child process, whose exit status is the verdict, so the test process itself stays
// unchanged. These helpers read and write whole files to compare and alter their bytes.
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
    // May be called while another store on the same file is still open; the transaction tests rely
    // on that.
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
    // Reading a missing key is normal on a first start, so it must leave no error line.
    EXPECT_EQ(log.ErrorCount(), 0u);
}

TEST_F(SqlitePrefsTest, AKeyReadAsAnotherTypeThanItWasWrittenWithReadsTheDefault) {
    auto prefs = Open();
    prefs->SetInt("i", 7);
    prefs->SetFloat("f", 2.5f);
    prefs->SetString("s", "12");
    EXPECT_EQ(prefs->GetInt("i"), 7);
    // The type is stored with the value and nothing is converted: the int 7 reads as 0.0 when
    // asked for as a float, not as 7.0.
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
    // Pasted into a statement, this key would close the quoted text and start another command. It
    // can come back as a key only if it is handled as data.
    const std::string awkwardKey = "x'); DROP TABLE prefs; --";
    // The length is given because a string built from the bare literal would stop at the nul
    // inside it.
    const std::string text = std::string("Grüße | \"quoted\"\nline two\0after nul", 36);
    {
        auto prefs = Open();
        prefs->SetInt("min", std::numeric_limits<int>::min());
        prefs->SetInt("max", std::numeric_limits<int>::max());
        // This float uses its full 24 bits (9876543 / 8), so a store that went through a
        // seven-digit text would give back another number.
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
    // An empty string is a stored value; reading it gives the same as a missing key, so HasKey has
    // to tell them apart.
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
    // The store stays open during the copy on purpose. Closing the last connection makes SQLite
    // copy the log into the main file, which would hide a Save that does not do so itself.
    std::filesystem::copy_file(File(), copy);
    auto copied = SqlitePrefs::Open(copy, log);
    EXPECT_EQ(copied->GetInt("k49"), 49);
    EXPECT_EQ(log.ErrorCount(), 0u);
}

// ---- Damaged stores ---------------------------------------------------------------------------

namespace fs = std::filesystem;

// A store as the game leaves it, closed: 300 values of 200 bytes and 5,000 coins (about 30 pages).
void WriteStore(const fs::path& file) {
    // A log of its own keeps the setup out of the error counts that the tests check. The store
    // closes when the function returns, so callers find a finished file.
    Log quiet;
    quiet.SetEchoToStderr(false);
    auto prefs = SqlitePrefs::Open(file, quiet);
    for (int i = 0; i < 300; ++i) prefs->SetString("key" + std::to_string(i), std::string(200, 'v'));
    prefs->SetDouble("Coins", 5000);
}

// Runs statements on a file with SQLite alone, as another program would.
bool RawExec(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    // Runs even when opening failed, because SQLite hands out a handle in that case too and it has
    // to be released.
    sqlite3_close(db);
    return ok;
}

// Another store of this game beside the player's, written by `sql` with its write-ahead log still
// open (nothing copied back into its file), and that log copied beside the player's store.
bool CopyOpenLog(const fs::path& dir, const std::string& sql) {
    const fs::path other = dir / "other" / "prefs.sqlite";
    fs::create_directories(other.parent_path());
    sqlite3* db = nullptr;
    sqlite3_open(other.c_str(), &db);
    // Automatic checkpoints are off so that the rows stay in the log. The TRUNCATE checkpoint
    // after the table is created empties the log first, so the copy taken below holds what `sql`
    // wrote and not the creation of the table.
    const std::string script =
        "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
        "PRAGMA wal_checkpoint(TRUNCATE);" + sql;
    const bool ok = sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    std::error_code ec;
    // Must come before the close, which would write the log back into its database and delete it.
    fs::copy_file(other.string() + "-wal", dir / "prefs.sqlite-wal", ec);
    sqlite3_close(db);
    fs::remove_all(other.parent_path());
    return ok && !ec;
}

// Changes the bytes from `from` up to but not including `to`, stopping at the end of the file, so
// its size stays the same. The callback gets the offset in the file.
void Overwrite(const fs::path& file, size_t from, size_t to, const std::function<char(size_t)>& byte) {
    std::string bytes = ReadAll(file);
    for (size_t i = from; i < to && i < bytes.size(); ++i) bytes[i] = byte(i);
    WriteAll(file, bytes);
}

enum class Outcome {
    // the file (with its log) is moved aside untouched, and a fresh store takes the run's writes
    MovedAside,
    // the store is read where it is, and an error line tells what keeps it from being itself
    PlayedOn,
};

// One row of the damage table: what is wrong, how to bring it about, and what must come of it. The
// flags count for PlayedOn and the tag for MovedAside; OpenDamaged reads them that way.
struct Damage {
    std::string what;
    Outcome outcome;
    // MovedAside: the tag of the name it is moved to
    const char* tag = "";
    // PlayedOn: the 5,000 coins read back, and the run's writes reach the file
    bool keepsValues = false;
    bool takesWrites = false;
    // in the child: a store in `dir` and its damage; false when the damage cannot be made here
    std::function<bool(const fs::path& dir)> spoil;
};

// The size of a real store is passed in so that the drawn cuts fall inside the file. Nothing is
// damaged here; the rows hold functions that run later, in the child.
std::vector<Damage> Damages(size_t storeBytes) {
    std::vector<Damage> cases = {
        {"not a database", Outcome::MovedAside, "corrupt", false, false,
         [](const fs::path& dir) { WriteAll(dir / "prefs.sqlite", std::string(5000, 'x')); return true; }},
        {"damaged pages", Outcome::MovedAside, "corrupt", false, false,
         [](const fs::path& dir) {
             WriteStore(dir / "prefs.sqlite");
             // Two inner pages are overwritten and the first page stays whole, so the header still
             // looks like a good database. The damage shows only when the pages behind it are
             // read.
             Overwrite(dir / "prefs.sqlite", 8192, 16384, [](size_t i) { return char(i * 7); });
             return true;
         }},
        {"a zeroed first page", Outcome::MovedAside, "corrupt", false, false,
         [](const fs::path& dir) {
             WriteStore(dir / "prefs.sqlite");
             // The first page carries the SQLite header, so here the file no longer names itself a
             // database, though the rest of its pages are intact.
             Overwrite(dir / "prefs.sqlite", 0, 4096, [](size_t) { return '\0'; });
             return true;
         }},
        {"a zeroed page inside", Outcome::MovedAside, "corrupt", false, false,
         [](const fs::path& dir) {
             WriteStore(dir / "prefs.sqlite");
             Overwrite(dir / "prefs.sqlite", 5 * 4096, 6 * 4096, [](size_t) { return '\0'; });
             return true;
         }},
        {"another program's database", Outcome::MovedAside, "foreign", false, false,
         [](const fs::path& dir) {
             // This database and the next two are sound to SQLite but are not this game's store,
             // hence another tag than corrupt. The three come ever closer: no prefs table, a prefs
             // table with other columns, then a view with the right columns.
             return RawExec(dir / "prefs.sqlite",
                            "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT);"
                            "INSERT INTO moz_places (url) VALUES ('one'), ('two');");
         }},
        {"a \"prefs\" of other columns", Outcome::MovedAside, "foreign", false, false,
         [](const fs::path& dir) {
             return RawExec(dir / "prefs.sqlite", "CREATE TABLE prefs (name TEXT, data BLOB); INSERT INTO prefs VALUES ('Coins', 'x');");
         }},
        {"a \"prefs\" that is a view", Outcome::MovedAside, "foreign", false, false,
         [](const fs::path& dir) {
             return RawExec(dir / "prefs.sqlite", "CREATE TABLE t (key, kind, value); CREATE VIEW prefs AS SELECT * FROM t;");
         }},
        // SQLite replays any log that is sound in itself: one from a database of another shape
        // makes a malformed store, one whose pages cover the whole file another store entirely
        {"a write-ahead log from a smaller database", Outcome::MovedAside, "corrupt", false, false,
         [](const fs::path& dir) {
             WriteStore(dir / "prefs.sqlite");
             return CopyOpenLog(dir, "INSERT INTO prefs VALUES ('Coins', 2, 99), ('Level', 1, 40);");
         }},
        {"a write-ahead log from a database of the same shape", Outcome::PlayedOn, "", false, true,
         [](const fs::path& dir) {
             WriteStore(dir / "prefs.sqlite");
             std::string rows = "INSERT INTO prefs VALUES ('Coins', 2, 99)";
             // Same keys and same value length as WriteStore, so the rows fill pages of the same
             // layout. The log carries 99 coins instead of 5,000, which is why keepsValues is
             // false for this case.
             for (int i = 0; i < 300; ++i) rows += ", ('key" + std::to_string(i) + "', 3, '" + std::string(200, 'w') + "')";
             return CopyOpenLog(dir, rows + ";");
         }},
        {"a read-only folder", Outcome::PlayedOn, "", true, false,
         [](const fs::path& dir) {
             WriteStore(dir / "prefs.sqlite");
             // The file itself stays writable, so it is the folder that stops the run: SQLite
             // cannot create its log beside the database. Rights are dropped last, after the setup
             // that needs them.
             fs::permissions(dir / "prefs.sqlite", fs::perms::all);
             fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
             return test::BecomeUnprivileged();
         }},
        {"a full disk", Outcome::PlayedOn, "", true, false,
         [](const fs::path& dir) {
             // a tmpfs of this child's own, mounted as root only
             if (geteuid() != 0 || !test::MountSmallTmpfs(dir, 1 << 20)) return false;
             // Written after the mount, since a new mount hides what the folder held before, and
             // ahead of the filler, which leaves no room for it.
             WriteStore(dir / "prefs.sqlite");
             return test::FillDisk(dir / "filler");
         }},
    };
    // cut inside the header, inside the first page, at a page's end, and at offsets drawn once
    // (a fixed seed, so a failure repeats) over the whole file
    std::mt19937 draw(5);
    std::vector<size_t> cuts{40, 1000, 4096 * 7};
    // Drawn from 1 to one byte less than the full size. A cut to 0 would leave an empty file,
    // which SQLite takes as a new database, and the full size would be no damage.
    for (int i = 0; i < 5; ++i) cuts.push_back(std::uniform_int_distribution<size_t>(1, storeBytes - 1)(draw));
    for (const size_t cut : cuts)
        cases.push_back({"truncated to " + std::to_string(cut) + " of " + std::to_string(storeBytes) + " bytes",
                         Outcome::MovedAside, "corrupt", false, false, [cut](const fs::path& dir) {
                             // The cut is captured by value because this function runs long after
                             // the loop variable is gone.
                             WriteStore(dir / "prefs.sqlite");
                             fs::resize_file(dir / "prefs.sqlite", cut);
                             return true;
                         }});
    return cases;
}

// The files of a folder and their bytes (a filler of the disk aside).
std::map<std::string, std::string> FilesIn(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().filename() != "filler") files[e.path().filename().string()] = ReadAll(e.path());
    return files;
}

// In the child: opens the damaged store, plays on it, closes it, and checks what must hold; the
// exit status says which check failed (1 … 9), its reason on stderr.
int OpenDamaged(const Damage& c, const fs::path& dir) {
    auto fail = [&](int code, const std::string& why) {
        std::fprintf(stderr, "%s: %s\n", c.what.c_str(), why.c_str());
        return code;
    };
    const fs::path file = dir / "prefs.sqlite";
    // Taken before the store is opened, since opening may already rename files.
    const auto before = FilesIn(dir);
    Log log;
    log.SetEchoToStderr(false);
    auto prefs = SqlitePrefs::Open(file, log);
    prefs->retryPause = std::chrono::milliseconds(0);
    // A reference into the database object, so it must not be used after prefs is reset further
    // down.
    const auto& aside = prefs->Database()->MovedAsideTo();
    if (c.outcome == Outcome::MovedAside) {
        if (!aside) return fail(1, "not moved aside");
        if (aside->filename().string().find(std::string(".") + c.tag + "-") == std::string::npos)
            return fail(1, "moved aside as " + aside->string());
        if (log.ErrorCount() != 1 || !log.Contains("PREFS: database")) return fail(2, "not one error line");
        // Asks for the keys and not their values, because a missing key would read as 0 and look
        // like a stored zero.
        if (prefs->HasKey("key1") || prefs->HasKey("Coins")) return fail(3, "the fresh store is not empty");
    } else {
        if (aside) return fail(1, "moved aside to " + aside->string());
        if (c.keepsValues && prefs->GetDouble("Coins") != 5000.0) return fail(3, "the coins on disk were not read");
    }
    prefs->SetDouble("Coins", 4321);
    prefs->SetString("new", "n");
    // Holds for the full disk and the read-only folder as well: the run sees its own writes even
    // when the file cannot take them.
    if (prefs->GetDouble("Coins") != 4321.0 || prefs->GetString("new") != "n") return fail(4, "the run's writes do not read back");
    // The result is not checked, as saving cannot succeed in some of the cases. What counts is the
    // warning or error line looked for next.
    prefs->Save();
    const bool told = std::any_of(log.Lines().begin(), log.Lines().end(), [](const LogLine& l) {
        return l.level != LogLevel::Info && l.text.starts_with("PREFS: ");
    });
    if (!told) return fail(5, "no line in the log tells");
    // Closes the store so that the listing below shows the files as the run leaves them and the
    // reopening starts from disk.
    prefs.reset();

    // never overwritten in place: every file as it was found is still there, byte for byte
    const auto after = FilesIn(dir);
    for (const auto& [name, bytes] : before) {
        // Compares contents and not names, because a file moved aside keeps its bytes under a new
        // name.
        const bool kept = std::any_of(after.begin(), after.end(), [&](const auto& f) { return f.second == bytes; });
        if (!kept) return fail(6, "the bytes of " + name + " are nowhere any more");
    }
    // Left out where the disk or folder refuses writes: there the run's values lived in memory and
    // are gone with the store.
    if (c.outcome == Outcome::MovedAside || c.takesWrites) {
        Log again;
        again.SetEchoToStderr(false);
        auto reopened = SqlitePrefs::Open(file, again);
        if (reopened->GetDouble("Coins") != 4321.0) return fail(7, "the run's writes did not reach the file");
        if (reopened->Database()->MovedAsideTo() || again.ErrorCount() != 0) return fail(8, "the fresh store does not reopen");
        if (!reopened->SavingProblem().empty()) return fail(9, "the fresh store reports " + reopened->SavingProblem());
    }
    return 0;
}

// Each damage a store can meet: moved aside or played on with a line in the log, never a crash,
// never the file as found overwritten. Each runs in a child (a crash is a verdict there; the
// read-only folder drops root, the full disk mounts its own tmpfs).
TEST_F(SqlitePrefsTest, ADamagedStoreIsMovedAsideOrPlayedOnAndNeverOverwritten) {
    // The child that gives up root still has to pass through this folder to reach its case, and so
    // the case folders below are opened up too.
    fs::permissions(folder.Path(), fs::perms::all);
    WriteStore(folder / "sized.sqlite");
    // Measured, not written as a constant, because the size depends on how SQLite lays out its
    // pages.
    const size_t storeBytes = fs::file_size(folder / "sized.sqlite");
    int n = 0;
    for (const Damage& c : Damages(storeBytes)) {
        SCOPED_TRACE(c.what);
        const fs::path dir = folder / ("case" + std::to_string(n++));
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::all);
        const int verdict = test::InChild([&] { return c.spoil(dir) ? OpenDamaged(c, dir) : test::kCannotSetUp; });
        if (verdict == test::kCannotSetUp) {
            // Skips this one case. GTEST_SKIP would leave the whole test and drop the cases after
            // it.
            std::printf("skipped: %s cannot be set up here\n", c.what.c_str());
            continue;
        }
        // A child ended by a signal reports 128 plus the signal's number, while the checks in
        // OpenDamaged return 1 to 9.
        EXPECT_EQ(verdict, 0) << (verdict > 128 ? "killed by a signal" : "a check failed (see stderr)");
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
    // Clears the way for the second half, which needs an ordinary file under the same name.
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
    // Gives the rights back so that the file can be compared and opened again. The 5,000 coins
    // must still be there, not the 1,000 that the locked run wrote in memory.
    std::filesystem::permissions(File(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(ReadAll(File()), before) << "the unreadable file was changed";
    EXPECT_TRUE(MovedAsideFiles(folder.Path()).empty());
    EXPECT_EQ(Open()->GetDouble("Coins"), 5000.0);
}

TEST_F(SqlitePrefsTest, DoublesCountEveryCoinAndFloatsWrittenBeforeReadAsDoubles) {
    {
        auto prefs = Open();
        prefs->SetFloat("Coins", 16777216.0f);
        // 16777217 is the first whole number that a float cannot hold; stored as a float it would
        // come back as 16777216 and a coin would be lost.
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
    // Larger than the largest float, about 3.4e38. Read as a float it becomes infinity.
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
        // Ends the child with no destructor run and no commit, so the three writes above exist
        // only inside an open transaction.
        raise(SIGKILL);
        return 0;
    });
    // 128 + 9 = 137 proves that the child died at the signal and did not return early from some
    // failure.
    EXPECT_EQ(verdict, 128 + SIGKILL);
    auto after = Open();
    EXPECT_EQ(after->GetDouble("Coins"), 1000.0);
    EXPECT_FALSE(after->HasKey("Experience"));
    EXPECT_FALSE(after->HasKey("SpinInFlight"));
    {
        // The transaction ends with this object at the closing brace. The store opened after it is
        // a second connection while `after` is still open, so it sees 20 only if the writes were
        // committed.
        PrefsTransaction t(*after, true);
        after->SetDouble("Coins", 980);
        after->SetDouble("Experience", 20);
        EXPECT_EQ(after->GetDouble("Coins"), 980.0) << "a transaction reads its own writes";
    }
    EXPECT_EQ(Open()->GetDouble("Experience"), 20.0);
}

TEST_F(SqlitePrefsTest, ABadValueSetAsideIsKeptExactlyBesideItsReplacement) {
    auto prefs = Open();
    // Written past the preference functions to get a row they would not make: kind 2 marks a
    // float, but the value is a blob.
    ASSERT_TRUE(prefs->Database()->Exec("INSERT INTO prefs VALUES ('Coins', 2, x'00ff10')"));
    EXPECT_EQ(prefs->Describe("Coins"), "a blob of 3 bytes (stored as float)");
    prefs->SetAside("Coins");
    prefs->SetDouble("Coins", 1000);
    // Read through hex() because the blob starts with a zero byte, which a comparison as plain
    // text could lose.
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
        // Just 50 different keys are reused, so the data stays small and growth of the log comes
        // from the number of writes, not from their content.
        prefs->SetString("SpinInFlight" + std::to_string(i % 50), std::string(100, 'x'));
        if (i % 500 == 0) largest = std::max(largest, std::filesystem::file_size(folder / "prefs.sqlite-wal"));
    }
    // SQLite's default checkpoint comes at 1000 pages, about 4 MB with pages of 4096 bytes, so the
    // store has to copy its log back much sooner to stay under this limit.
    EXPECT_LT(largest, 600u * 1024) << "the log grew to " << largest << " bytes";
}

TEST_F(SqlitePrefsTest, WritesToAFullDiskWaitInMemoryAndAreSavedWhenThereIsRoom) {
    const int verdict = test::InChild([&] {
        if (!test::MountSmallTmpfs(folder.Path(), 1 << 20)) return test::kCannotSetUp;
        Log childLog;
        childLog.SetEchoToStderr(false);
        auto prefs = SqlitePrefs::Open(File(), childLog);
        // With a pause between attempts, the single write made after the filler is removed might
        // not try the disk again yet, and check 7 would fail.
        prefs->retryPause = std::chrono::milliseconds(0);
        prefs->SetDouble("Coins", 1000);
        // Filled after the store exists and has taken one write, so the test meets a disk that
        // runs full during play and not a failed opening.
        if (!test::FillDisk(folder / "filler")) return test::kCannotSetUp;
        // enough writes to need new pages of the log
        for (int i = 0; i < 300; ++i) prefs->SetString("k" + std::to_string(i), std::string(500, 'v'));
        prefs->SetDouble("Coins", 1234);
        if (prefs->UnsavedCount() == 0) return 3;
        if (prefs->SavingProblem() != "the disk is full") return 4;
        if (prefs->GetDouble("Coins") != 1234.0 || prefs->GetString("k299").size() != 500) return 5;
        // More than 300 writes meet the full disk, yet one error line is expected: the problem is
        // told once, not per write.
        if (childLog.ErrorCount() != 1) {
            for (const auto& line : childLog.Lines()) std::fprintf(stderr, "%s\n", line.text.c_str());
            return 6;
        }
        std::filesystem::remove(folder / "filler");
        // This one write must carry the waiting ones with it, which is why the reopened store is
        // also asked for k299.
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
    // The folder stays writable while the file is not, so the store could replace or move the
    // file. The byte comparison at the end shows that it leaves it alone.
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
        // The last of the 100 writes is 5000 + 99 = 5099, read back from memory.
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
            // Reported after the three writes above have returned, so a number in the pipe is a
            // promise that they are stored. An int is small enough for the pipe to take it whole.
            if (write(fds[1], &n, sizeof n) != sizeof n) break;
        }
        // Leaves at once, without running the test program's own clean-up in this copy of the
        // process.
        _exit(0);
    }
    // The parent must let go of its writing end; otherwise the read loop would wait forever after
    // the child's death instead of seeing the end of the pipe.
    close(fds[1]);
    std::vector<int> reported;
    int n = 0;
    while (read(fds[0], &n, sizeof n) == sizeof n) {
        reported.push_back(n);
        // The kill is sent once, when the count is reached. The loop reads on, since the child may
        // report more numbers before it dies, and those must be found in the store too.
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
    // The kill may fall after a write and before its report, so the store may be one round ahead.
    // With 149 as the last number reported, Coins is 149.5 or 150.5.
    EXPECT_TRUE(coins == float(last) + 0.5f || coins == float(last) + 1.5f) << coins << " after " << last;
    const std::string lastText = prefs->GetString("last");
    EXPECT_TRUE(lastText == std::to_string(last) || lastText == std::to_string(last + 1)) << lastText;
}

TEST_F(SqlitePrefsTest, AWriterKilledMidWriteLosesNoReturnedWriteAndLeavesASoundStore) {
    // The kills fall right after the first round on a new store and at two later points, and a
    // separate file keeps a run from starting on the data of the one before.
    for (int killAfter : {1, 150, 700}) {
        SCOPED_TRACE("killed after " + std::to_string(killAfter) + " writes");
        const auto file = folder / ("killed-" + std::to_string(killAfter) + ".sqlite");
        KillWriterAndCheck(file, killAfter);
    }
}

}  // namespace
}  // namespace sundral
