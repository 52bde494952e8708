// The SQLite preference store on real files: defaults, types, durability, recovery from a bad
// file, and a writer killed with SIGKILL in the middle of its writes.
#include "platform/sqlite/sqlite_prefs.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

#include "core/log.h"
#include "fixtures/temp_folder.h"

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
        {"a folder in its place", [](const auto& p) { std::filesystem::create_directory(p); }},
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
