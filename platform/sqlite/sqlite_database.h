// One SQLite connection to the player's database (prefs.sqlite), shared by the preference store
// and the desktop notification schedule. Opening checks the file: a corrupt one, or one that is
// not a store of this game, is moved aside (never overwritten) and play goes on with a fresh
// database; one that cannot be read now (permissions, I/O, busy) is left alone.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace sundral {

class Log;

// A prepared statement, reset and unbound when it goes out of use. Parameters count from 1.
class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool IsValid() const { return stmt_ != nullptr; }
    void Bind(int index, int64_t value);
    void Bind(int index, double value);
    void Bind(int index, std::string_view text);
    // SQLITE_ROW, SQLITE_DONE or an error code
    int Step();
    // ready for the next use: rewinds and clears the parameters
    void Reset();

    int ColumnType(int column) const;
    int64_t ColumnInt64(int column) const;
    double ColumnDouble(int column) const;
    std::string ColumnText(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
};

class SqliteDatabase {
public:
    // the tables the player's store is made of (the preferences, the values set aside, the
    // notification schedule)
    static constexpr std::string_view kGameTables[] = {"prefs", "prefs_set_aside", "notifications"};

    // Opens (or creates) the file in WAL mode with synchronous=NORMAL, after checking it.
    // Never fails. A corrupt file or one that is no database is moved aside ("<name>.corrupt-
    // <UTC time>"), one whose table "prefs" is not ours, or that holds none of `ownTables` but
    // other things (another program's database), likewise ("<name>.foreign-<UTC time>"), each
    // with an error line ("PREFS: ...") and a fresh file in its place; the file's write-ahead log
    // goes with it, unreplayed. A log left beside a usable file is replayed after the pair is
    // copied as found to "<name>.unclosed" (+ "-wal"), with a warning. A file that cannot be read
    // now is left untouched and the database lives in memory for this run (Unreadable); one
    // that opens but takes no writes is read as it is (ReadOnly).
    static std::shared_ptr<SqliteDatabase> Open(const std::filesystem::path& path, Log& log,
                                                std::span<const std::string_view> ownTables = kGameTables);
    static std::shared_ptr<SqliteDatabase> OpenInMemory(Log& log);

    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    sqlite3* Handle() const { return db_; }
    Log& GetLog() const { return log_; }
    // empty for an in-memory database
    const std::filesystem::path& Path() const { return path_; }
    // where a bad file was moved by Open, if it was
    const std::optional<std::filesystem::path>& MovedAsideTo() const { return movedAside_; }
    // the player's file could not be read: this database is an empty one in memory
    bool Unreadable() const { return unreadable_; }
    // the file was read but takes no writes (its permissions, its folder's)
    bool ReadOnly() const { return readOnly_; }

    // Runs statements without parameters; false and an error line ("PREFS: ...") on failure.
    bool Exec(std::string_view sql);
    SqliteStatement Prepare(std::string_view sql);
    std::string LastError() const;

    // Copies the write-ahead log into the database file with full syncs, so every committed
    // write survives a power loss too. False and an error line when it could not finish.
    bool Checkpoint();

private:
    SqliteDatabase(sqlite3* db, std::filesystem::path path, Log& log);

    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    Log& log_;
    std::optional<std::filesystem::path> movedAside_;
    bool unreadable_ = false;
    bool readOnly_ = false;
};

}  // namespace sundral
