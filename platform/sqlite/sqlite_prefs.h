// The preference store on SQLite: one row per key in the table "prefs" of prefs.sqlite, with
// the type it was written as. Every Set outside a transaction is its own committed transaction
// (WAL, synchronous=NORMAL: it survives a kill of the game); a durable transaction is synced
// (synchronous=FULL: a power loss too); Save checkpoints with full syncs.
//
// Writes that cannot reach the disk (full, read-only, I/O errors, busy) are kept in memory,
// read back from there, and written again, all together in one transaction, at the next write
// or Save once a short pause has passed; one log line per kind of error, and SavingProblem
// says why in words for the player. The file itself is never given up for such an error.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/prefs.h"
#include "platform/sqlite/sqlite_database.h"

namespace sundral {

class Log;

class SqlitePrefs final : public Prefs {
public:
    // Opens the store in this file (see SqliteDatabase::Open for what happens to a bad file).
    static std::unique_ptr<SqlitePrefs> Open(const std::filesystem::path& path, Log& log);
    static std::unique_ptr<SqlitePrefs> OpenInMemory(Log& log);
    explicit SqlitePrefs(std::shared_ptr<SqliteDatabase> database);

    int GetInt(std::string_view key) const override;
    float GetFloat(std::string_view key) const override;
    double GetDouble(std::string_view key) const override;
    std::string GetString(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetDouble(std::string_view key, double value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    Stored KindOf(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    bool Save() override;
    void BeginTransaction(bool durable) override;
    bool EndTransaction() override;
    void SetAside(std::string_view key) override;
    std::string Describe(std::string_view key) const override;
    std::string SavingProblem() const override;

    // the connection, for other tables of the same database (the notification schedule)
    const std::shared_ptr<SqliteDatabase>& Database() const { return db_; }
    // writes waiting in memory for the disk
    size_t UnsavedCount() const { return unsaved_.size(); }
    // the pause between two tries to write what waits in memory
    std::chrono::milliseconds retryPause{2000};

private:
    // the type column of the table; values are part of the file format
    enum class Kind : int { Int = 1, Float = 2, String = 3 };

    struct Value {
        Kind kind = Kind::Int;
        int64_t i = 0;
        double d = 0;
        std::string s;
        // SQLite's type of the stored value (SQLITE_INTEGER, ...)
        int column = 0;
        // a DeleteKey waiting for the disk
        bool deleted = false;
    };

    void Write(std::string_view key, Value value);
    // The value as the game sees it: a write of the open transaction, one waiting in memory,
    // or the stored row. nullopt for a key never written (or deleted).
    std::optional<Value> Lookup(std::string_view key) const;
    std::optional<Value> ReadRow(std::string_view key) const;
    // Executes one write on the connection; false when it failed (the failure is noted).
    bool Apply(const std::string& key, const Value& value);
    // Writes everything waiting in memory in one durable transaction.
    bool TryFlush(bool force);
    bool Exec(const char* sql);
    void NoteFailure(int code) const;

    std::shared_ptr<SqliteDatabase> db_;
    mutable SqliteStatement select_;
    SqliteStatement upsert_;
    SqliteStatement delete_;

    // writes that have not reached the disk, by key (the newest one of each)
    std::map<std::string, Value, std::less<>> unsaved_;
    // the open transaction: its writes in order, whether it runs on the connection, and whether
    // one of them failed there (the whole transaction then waits in memory)
    std::vector<std::pair<std::string, Value>> transaction_;
    int depth_ = 0;
    bool durable_ = false;
    // a durable transaction nested in one that is not
    bool syncAfterCommit_ = false;
    bool onConnection_ = false;
    bool failed_ = false;
    std::chrono::steady_clock::time_point nextTry_{};

    // why writes do not reach the disk now ("" while they do), and the kinds already logged
    mutable std::string problem_;
    mutable std::set<int> loggedKinds_;
    // a read failed: nothing is written to the file any more in this run, for a value the
    // game could not see would be overwritten with a default
    mutable bool readFailed_ = false;
};

}  // namespace sundral
