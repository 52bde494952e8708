// The leaderboards of sundral-services in SQLite: one table of entries keyed by board (its public
// code) and name. Every change is one statement, so one transaction; statements are prepared,
// names and codes are bound, never written into SQL. Not thread-safe: the server serialises.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sundral {
class Log;
class SqliteDatabase;
}

namespace sundral::services {

struct BoardEntry {
    std::string name;
    int score = 0;
    // when the entry got its score, milliseconds since 1970 (UTC)
    int64_t time = 0;
    // 0-based place on the board
    int place = 0;
};

// "2026-05-01T12:34:56Z": the date text of a board row (UTC, ISO 8601, whole seconds).
std::string BoardDateText(int64_t unixMilliseconds);

// One row of the board text: name|score|seconds (0)|short text ("")|date|place.
std::string BoardRowText(const BoardEntry& entry);

class LeaderboardStore {
public:
    // the most rows a board answer holds
    static constexpr int kMaxRows = 1000;

    // Opens (or makes) the file; a bad file is moved aside as the game's store does. `now`
    // gives the current time in milliseconds since 1970 (tests set it).
    static std::unique_ptr<LeaderboardStore> Open(const std::filesystem::path& file, Log& log,
                                                  std::function<int64_t()> now = {});
    ~LeaderboardStore();

    // Sets the entry's score unless the board holds a higher one for the name (an equal one
    // keeps its earlier time).
    bool Add(const std::string& board, const std::string& name, int score);
    // Removes the name's entry; removing a missing one is not an error.
    bool Delete(const std::string& board, const std::string& name);
    // The board by score, highest first, then the earlier entry; at most kMaxRows.
    std::vector<BoardEntry> Board(const std::string& board);
    std::optional<BoardEntry> Entry(const std::string& board, const std::string& name);
    int64_t Count(const std::string& board);

private:
    struct Statements;
    LeaderboardStore(std::shared_ptr<SqliteDatabase> db, std::function<int64_t()> now);
    std::shared_ptr<SqliteDatabase> db_;
    std::function<int64_t()> now_;
    // prepared once, reset before each use
    std::unique_ptr<Statements> statements_;
};

}  // namespace sundral::services
