// Opening, checking and recovering the player's SQLite database, and the statement wrapper.
#include "platform/sqlite/sqlite_database.h"

#include <sqlite3.h>

#include <ctime>
#include <system_error>

#include <fmt/format.h>

#include "core/log.h"

namespace sundral {
namespace {

// Codes that say the file itself is unusable, as opposed to busy or out of memory.
bool IsBadFile(int code) {
    switch (code & 0xFF) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_FORMAT:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

struct OpenAttempt {
    sqlite3* db = nullptr;
    int code = SQLITE_OK;
    std::string reason;
};

// Runs one PRAGMA and returns its first text column.
int PragmaText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(stmt, 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

OpenAttempt TryOpen(const std::filesystem::path& path) {
    OpenAttempt a;
    a.code = sqlite3_open_v2(path.c_str(), &a.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&a](int code, std::string reason) {
        a.code = code;
        a.reason = std::move(reason);
        sqlite3_close_v2(a.db);
        a.db = nullptr;
        return a;
    };
    if (a.code != SQLITE_OK) return fail(a.code, a.db ? sqlite3_errmsg(a.db) : sqlite3_errstr(a.code));
    sqlite3_extended_result_codes(a.db, 1);
    // another copy of the game writing at the same moment waits a little instead of failing
    sqlite3_busy_timeout(a.db, 1000);

    std::string check;
    int rc = PragmaText(a.db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(a.db));
    if (check != "ok") return fail(SQLITE_CORRUPT, "integrity check failed: " + check);

    std::string mode;
    rc = PragmaText(a.db, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(a.db));
    if (mode != "wal") return fail(SQLITE_CANTOPEN, "cannot switch to write-ahead logging (" + mode + ")");
    rc = sqlite3_exec(a.db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(a.db));
    return a;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec);
}

// Moves the file and its -wal / -shm companions to "<name>.corrupt-<stamp>[-n]" (+ "-wal",
// "-shm"), so the moved set still opens as one database for a rescue.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    std::filesystem::path aside;
    const std::string base = path.string() + ".corrupt-" + UtcStamp();
    for (int n = 1;; ++n) {
        aside = n == 1 ? base : base + "-" + std::to_string(n);
        if (!std::filesystem::exists(aside, ec)) break;
    }
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path companion = path.string() + suffix;
        if (std::filesystem::exists(companion, ec))
            std::filesystem::rename(companion, aside.string() + suffix, ec);
    }
    return aside;
}

}  // namespace

// ---- SqliteStatement -------------------------------------------------------------------------

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
    if (!db) return;
    if (sqlite3_prepare_v3(db, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept : stmt_(other.stmt_) { other.stmt_ = nullptr; }

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = other.stmt_;
        other.stmt_ = nullptr;
    }
    return *this;
}

void SqliteStatement::Bind(int index, int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
void SqliteStatement::Bind(int index, double value) { sqlite3_bind_double(stmt_, index, value); }
void SqliteStatement::Bind(int index, std::string_view text) {
    // an empty view may have no data pointer, which SQLite would bind as NULL
    sqlite3_bind_text64(stmt_, index, text.data() ? text.data() : "", text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

int SqliteStatement::Step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_MISUSE; }

void SqliteStatement::Reset() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int SqliteStatement::ColumnType(int column) const { return sqlite3_column_type(stmt_, column); }
int64_t SqliteStatement::ColumnInt64(int column) const { return sqlite3_column_int64(stmt_, column); }
double SqliteStatement::ColumnDouble(int column) const { return sqlite3_column_double(stmt_, column); }
std::string SqliteStatement::ColumnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? std::string(text, size_t(sqlite3_column_bytes(stmt_, column))) : std::string();
}

// ---- SqliteDatabase --------------------------------------------------------------------------

SqliteDatabase::SqliteDatabase(sqlite3* db, std::filesystem::path path, Log& log)
    : db_(db), path_(std::move(path)), log_(log) {}

SqliteDatabase::~SqliteDatabase() { sqlite3_close_v2(db_); }

std::shared_ptr<SqliteDatabase> SqliteDatabase::Open(const std::filesystem::path& path, Log& log) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);

    OpenAttempt first = TryOpen(path);
    if (first.db) return std::shared_ptr<SqliteDatabase>(new SqliteDatabase(first.db, path, log));

    if (!IsBadFile(first.code)) {
        // busy, out of memory and the like say nothing about the file: leave it alone
        log.Error("PREFS: cannot open " + path.string() + " (" + first.reason +
                  "); preferences of this run are kept in memory only");
        return OpenInMemory(log);
    }

    std::string moveError;
    const auto aside = MoveAside(path, moveError);
    if (!aside) {
        log.Error("PREFS: database " + path.string() + " cannot be used (" + first.reason +
                  ") nor moved aside (" + moveError + "); preferences of this run are kept in memory only");
        return OpenInMemory(log);
    }
    log.Error("PREFS: database " + path.string() + " cannot be used (" + first.reason + "), moved aside to " +
              aside->string() + "; starting from a fresh store");

    OpenAttempt fresh = TryOpen(path);
    if (!fresh.db) {
        log.Error("PREFS: cannot create a fresh database at " + path.string() + " (" + fresh.reason +
                  "); preferences of this run are kept in memory only");
        return OpenInMemory(log);
    }
    auto db = std::shared_ptr<SqliteDatabase>(new SqliteDatabase(fresh.db, path, log));
    db->movedAside_ = aside;
    return db;
}

std::shared_ptr<SqliteDatabase> SqliteDatabase::OpenInMemory(Log& log) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // only when out of memory; every use of a missing handle then fails with a log line
        log.Error("PREFS: cannot open an in-memory database");
        sqlite3_close_v2(db);
        db = nullptr;
    }
    if (db) sqlite3_extended_result_codes(db, 1);
    return std::shared_ptr<SqliteDatabase>(new SqliteDatabase(db, {}, log));
}

bool SqliteDatabase::Exec(std::string_view sql) {
    if (!db_) return false;
    const std::string text(sql);
    char* message = nullptr;
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        log_.Error(std::string("PREFS: ") + (message ? message : "statement failed"));
        sqlite3_free(message);
        return false;
    }
    return true;
}

SqliteStatement SqliteDatabase::Prepare(std::string_view sql) {
    SqliteStatement stmt(db_, sql);
    if (!stmt.IsValid()) log_.Error("PREFS: cannot prepare a statement: " + LastError());
    return stmt;
}

std::string SqliteDatabase::LastError() const { return db_ ? sqlite3_errmsg(db_) : "no database"; }

bool SqliteDatabase::Checkpoint() {
    if (path_.empty() || !db_) return db_ != nullptr;
    int logFrames = 0, copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, &logFrames, &copied);
    if (rc != SQLITE_OK) {
        log_.Error("PREFS: saving to disk failed: " + LastError());
        return false;
    }
    if (copied < logFrames) {
        log_.Warning(fmt::format("PREFS: saving to disk copied {} of {} pages; the rest follows later",
                                 copied, logFrames));
        return false;
    }
    return true;
}

}  // namespace sundral
