// The preference store on SQLite: one row per key in the table "prefs" of prefs.sqlite, with
// the type it was written as. Every Set is its own committed transaction (WAL, synchronous=
// NORMAL: it survives a kill of the game); Save checkpoints with full syncs (power loss too).
#pragma once

#include <filesystem>
#include <memory>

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
    std::string GetString(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    bool Save() override;

    // the connection, for other tables of the same database (the notification schedule)
    const std::shared_ptr<SqliteDatabase>& Database() const { return db_; }

private:
    // the type column of the table; values are part of the file format
    enum class Kind : int { Int = 1, Float = 2, String = 3 };

    void Write(std::string_view key, Kind kind, const auto& value);
    // the stored row if the key exists with this kind; leaves the statement on that row
    bool Find(std::string_view key, Kind kind) const;

    std::shared_ptr<SqliteDatabase> db_;
    mutable SqliteStatement select_;
    SqliteStatement upsert_;
    SqliteStatement delete_;
};

}  // namespace sundral
