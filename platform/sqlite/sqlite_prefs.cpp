// Typed key-value rows of the preference store, read and written through prepared statements.
#include "platform/sqlite/sqlite_prefs.h"

#include <sqlite3.h>

#include <limits>

#include "core/log.h"

namespace sundral {
namespace {

constexpr std::string_view kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind INTEGER NOT NULL,"
    "  value"
    ") WITHOUT ROWID";

}  // namespace

std::unique_ptr<SqlitePrefs> SqlitePrefs::Open(const std::filesystem::path& path, Log& log) {
    return std::make_unique<SqlitePrefs>(SqliteDatabase::Open(path, log));
}

std::unique_ptr<SqlitePrefs> SqlitePrefs::OpenInMemory(Log& log) {
    return std::make_unique<SqlitePrefs>(SqliteDatabase::OpenInMemory(log));
}

SqlitePrefs::SqlitePrefs(std::shared_ptr<SqliteDatabase> database) : db_(std::move(database)) {
    db_->Exec(kSchema);
    select_ = db_->Prepare("SELECT kind, value FROM prefs WHERE key = ?1");
    upsert_ = db_->Prepare(
        "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    delete_ = db_->Prepare("DELETE FROM prefs WHERE key = ?1");
}

bool SqlitePrefs::Find(std::string_view key, Kind kind) const {
    select_.Reset();
    select_.Bind(1, key);
    if (select_.Step() != SQLITE_ROW) return false;
    return select_.ColumnInt64(0) == int64_t(kind);
}

int SqlitePrefs::GetInt(std::string_view key) const {
    int result = 0;
    if (Find(key, Kind::Int) && select_.ColumnType(1) == SQLITE_INTEGER) {
        const int64_t v = select_.ColumnInt64(1);
        // a value outside the int range can only come from an edited file: read as absent
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) result = int(v);
    }
    select_.Reset();
    return result;
}

float SqlitePrefs::GetFloat(std::string_view key) const {
    float result = 0.0f;
    // SQLite keeps a NaN as NULL, which reads as 0 here
    if (Find(key, Kind::Float) && select_.ColumnType(1) == SQLITE_FLOAT)
        result = static_cast<float>(select_.ColumnDouble(1));
    select_.Reset();
    return result;
}

std::string SqlitePrefs::GetString(std::string_view key) const {
    std::string result;
    if (Find(key, Kind::String) && select_.ColumnType(1) == SQLITE_TEXT) result = select_.ColumnText(1);
    select_.Reset();
    return result;
}

void SqlitePrefs::Write(std::string_view key, Kind kind, const auto& value) {
    upsert_.Reset();
    upsert_.Bind(1, key);
    upsert_.Bind(2, int64_t(kind));
    upsert_.Bind(3, value);
    const int rc = upsert_.Step();
    upsert_.Reset();
    if (rc != SQLITE_DONE) db_->GetLog().Error("PREFS: cannot write \"" + std::string(key) + "\": " + db_->LastError());
}

void SqlitePrefs::SetInt(std::string_view key, int value) { Write(key, Kind::Int, int64_t(value)); }
void SqlitePrefs::SetFloat(std::string_view key, float value) { Write(key, Kind::Float, double(value)); }
void SqlitePrefs::SetString(std::string_view key, std::string_view value) { Write(key, Kind::String, value); }

bool SqlitePrefs::HasKey(std::string_view key) const {
    select_.Reset();
    select_.Bind(1, key);
    const bool found = select_.Step() == SQLITE_ROW;
    select_.Reset();
    return found;
}

void SqlitePrefs::DeleteKey(std::string_view key) {
    delete_.Reset();
    delete_.Bind(1, key);
    const int rc = delete_.Step();
    delete_.Reset();
    if (rc != SQLITE_DONE) db_->GetLog().Error("PREFS: cannot delete \"" + std::string(key) + "\": " + db_->LastError());
}

bool SqlitePrefs::Save() { return db_->Checkpoint(); }

}  // namespace sundral
