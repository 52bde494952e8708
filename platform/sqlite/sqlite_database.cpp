// Opening, checking and recovering the player's SQLite database, and the statement wrapper.
#include "platform/sqlite/sqlite_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <system_error>

#include <fmt/format.h>

#include "core/log.h"

namespace sundral {
namespace {

// Codes that say the file is damaged or is no database at all. Everything else (busy, I/O,
// full disk, permissions, out of memory) says nothing about the file's content: it is left alone.
bool IsDamagedFile(int code) {
    switch (code & 0xFF) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

enum class Verdict {
    Usable,
    // corrupt or not a database: moved aside
    Damaged,
    // a database of another program's making (a "prefs" that is no table of ours): moved aside
    Foreign,
    // cannot be read now (permissions, I/O, busy): left as it is, the run plays in memory
    Unreadable,
};

struct OpenAttempt {
    sqlite3* db = nullptr;
    Verdict verdict = Verdict::Usable;
    int code = SQLITE_OK;
    std::string reason;
    // opened, but the file (or its folder) takes no writes
    bool readOnly = false;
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

// A database holding none of the tables its owner makes is a fresh one, or one of another
// program's making when it holds anything else: nullopt when it is not the latter, else the
// names found.
std::optional<std::string> OtherProgramsTables(sqlite3* db, std::span<const std::string_view> ownTables, int& code) {
    sqlite3_stmt* stmt = nullptr;
    code = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name",
                              -1, &stmt, nullptr);
    std::string names;
    bool ours = false;
    if (code == SQLITE_OK) {
        while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(stmt, 0);
            const std::string name = text ? reinterpret_cast<const char*>(text) : "";
            if (std::find(ownTables.begin(), ownTables.end(), name) != ownTables.end()) ours = true;
            if (names.size() < 80) names += (names.empty() ? "" : ", ") + name;
        }
        if (code == SQLITE_DONE) code = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (code != SQLITE_OK || ours || names.empty()) return std::nullopt;
    return "it holds " + names + " and none of this game's tables";
}

// The shape of the table "prefs" as this game makes it: nullopt when it is as ours (or absent),
// otherwise what differs.
std::optional<std::string> ForeignSchema(sqlite3* db, int& code) {
    sqlite3_stmt* stmt = nullptr;
    code = sqlite3_prepare_v2(db, "SELECT type FROM sqlite_master WHERE name = 'prefs'", -1, &stmt, nullptr);
    std::string type;
    if (code == SQLITE_OK) {
        code = sqlite3_step(stmt);
        if (code == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(stmt, 0);
            type = text ? reinterpret_cast<const char*>(text) : "";
            code = SQLITE_OK;
        } else if (code == SQLITE_DONE) {
            code = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    if (code != SQLITE_OK || type.empty()) return std::nullopt;
    if (type != "table") return "\"prefs\" is a " + type + ", not a table";

    std::string columns;
    code = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1, &stmt, nullptr);
    if (code == SQLITE_OK) {
        while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(stmt, 0);
            columns += std::string(columns.empty() ? "" : ",") + (text ? reinterpret_cast<const char*>(text) : "");
        }
        if (code == SQLITE_DONE) code = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (code != SQLITE_OK) return std::nullopt;
    if (columns != "key,kind,value") return "\"prefs\" has the columns (" + columns + ")";
    return std::nullopt;
}

enum class OpenMode { ReadWrite, ReadOnly, Immutable };

OpenAttempt TryOpen(const std::filesystem::path& path, std::span<const std::string_view> ownTables,
                    OpenMode mode = OpenMode::ReadWrite) {
    OpenAttempt a;
    if (mode == OpenMode::Immutable) {
        // a folder that takes no files leaves no room for the log's index: the file is read as
        // it stands, as a file nothing else writes
        const std::string uri = "file:" + path.string() + "?immutable=1";
        a.code = sqlite3_open_v2(uri.c_str(), &a.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    } else {
        a.code = sqlite3_open_v2(path.c_str(), &a.db,
                                 mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
    }
    auto fail = [&a](Verdict verdict, int code, std::string reason) {
        a.verdict = verdict;
        a.code = code;
        a.reason = std::move(reason);
        sqlite3_close_v2(a.db);
        a.db = nullptr;
        return a;
    };
    auto failWith = [&](int code, std::string reason) {
        return fail(IsDamagedFile(code) ? Verdict::Damaged : Verdict::Unreadable, code, std::move(reason));
    };
    if (a.code != SQLITE_OK) return failWith(a.code, a.db ? sqlite3_errmsg(a.db) : sqlite3_errstr(a.code));
    sqlite3_extended_result_codes(a.db, 1);
    // Closing the last connection copies the write-ahead log into the file. A file that fails
    // its check is closed below and moved aside with its log: both must go as they were found.
    sqlite3_db_config(a.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // another copy of the game writing at the same moment waits a little instead of failing
    sqlite3_busy_timeout(a.db, 1000);

    std::string check;
    int rc = PragmaText(a.db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return failWith(rc, sqlite3_errmsg(a.db));
    if (check != "ok") return fail(Verdict::Damaged, SQLITE_CORRUPT, "integrity check failed: " + check);

    if (auto foreign = ForeignSchema(a.db, rc)) return fail(Verdict::Foreign, SQLITE_OK, *foreign);
    if (rc != SQLITE_OK) return failWith(rc, sqlite3_errmsg(a.db));
    if (auto foreign = OtherProgramsTables(a.db, ownTables, rc)) return fail(Verdict::Foreign, SQLITE_OK, *foreign);
    if (rc != SQLITE_OK) return failWith(rc, sqlite3_errmsg(a.db));

    // A file opened for reading only (its permissions) keeps its journal mode; its values are
    // read and the run's writes are kept in memory by the store.
    a.readOnly = sqlite3_db_readonly(a.db, "main") == 1;
    if (!a.readOnly) {
        std::string journal;
        rc = PragmaText(a.db, "PRAGMA journal_mode=WAL", journal);
        // a folder that takes no new files (the log's) leaves the file in its old mode; its
        // writes fail later and are kept in memory, the file is not touched
        if (rc != SQLITE_OK || journal != "wal") a.readOnly = true;
    }
    // usable: its close copies the log back again, as every close of the game's store does
    sqlite3_db_config(a.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_exec(a.db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // The write-ahead log is copied back every 64 pages (about 256 KB) and cut back to that size
    // after each copy, so it never grows with the length of play.
    sqlite3_exec(a.db, "PRAGMA wal_autocheckpoint=64", nullptr, nullptr, nullptr);
    sqlite3_exec(a.db, "PRAGMA journal_size_limit=262144", nullptr, nullptr, nullptr);
    return a;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec);
}

// Moves the file and its -wal / -shm companions to "<name>.<tag>-<stamp>[-n]" (+ "-wal",
// "-shm"), so the moved set still opens as one database for a rescue.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view tag,
                                               std::string& error) {
    std::error_code ec;
    std::filesystem::path aside;
    const std::string base = path.string() + "." + std::string(tag) + "-" + UtcStamp();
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

// A write-ahead log left beside the file (the last run was killed, or the log is not this file's
// at all: SQLite cannot tell, and replays any log that is sound in itself over the file, whose
// next checkpoint then makes that for good). Before it is replayed, the file and the log as
// found are copied to "<name>.unclosed" and "<name>.unclosed-wal", replacing such a copy of an
// earlier start; a warning says so. A copy that cannot be made is logged and play goes on.
void KeepUnclosedCopy(const std::filesystem::path& path, Log& log) {
    std::error_code ec;
    const std::filesystem::path wal = path.string() + "-wal";
    // 32 bytes are the log's header: a shorter log holds no write
    const auto walBytes = std::filesystem::file_size(wal, ec);
    if (ec || walBytes <= 32 || !std::filesystem::is_regular_file(path, ec)) return;
    const std::filesystem::path copy = path.string() + ".unclosed";
    const std::filesystem::path walCopy = copy.string() + "-wal";
    const auto options = std::filesystem::copy_options::overwrite_existing;
    if (!std::filesystem::copy_file(path, copy, options, ec) || !std::filesystem::copy_file(wal, walCopy, options, ec)) {
        log.Warning("PREFS: " + path.string() + " was left with a write-ahead log by the last run; it is replayed " +
                    "without a copy of the files as found (" + ec.message() + ")");
        // no half of a pair left behind (the other half may be an earlier start's)
        std::error_code ignored;
        std::filesystem::remove(copy, ignored);
        std::filesystem::remove(walCopy, ignored);
        return;
    }
    log.Warning("PREFS: " + path.string() + " was left with a write-ahead log by the last run; it is replayed, " +
                "the files as found are kept as " + copy.string() + " and " + walCopy.string());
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

std::shared_ptr<SqliteDatabase> SqliteDatabase::Open(const std::filesystem::path& path, Log& log,
                                                     std::span<const std::string_view> ownTables) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    KeepUnclosedCopy(path, log);

    OpenAttempt first = TryOpen(path, ownTables);
    // A folder that takes no new files (the log's) may still let the file be read as it is.
    for (OpenMode mode : {OpenMode::ReadOnly, OpenMode::Immutable}) {
        if (first.verdict != Verdict::Unreadable || !std::filesystem::is_regular_file(path, ec)) break;
        OpenAttempt reading = TryOpen(path, ownTables, mode);
        if (reading.db) {
            reading.readOnly = true;
            first = std::move(reading);
        }
    }
    if (first.db) {
        auto db = std::shared_ptr<SqliteDatabase>(new SqliteDatabase(first.db, path, log));
        if (first.readOnly) {
            db->readOnly_ = true;
            log.Error("PREFS: " + path.string() +
                      " takes no writes (a read-only file or folder); its values are read, and the progress of this "
                      "run is kept in memory");
        }
        return db;
    }

    if (first.verdict == Verdict::Unreadable) {
        // busy, I/O, permissions and the like say nothing about the file: leave it alone
        log.Error("PREFS: cannot read " + path.string() + " (" + first.reason +
                  "); the file is left as it is and this run is kept in memory only");
        auto db = OpenInMemory(log);
        db->unreadable_ = true;
        return db;
    }

    const std::string_view tag = first.verdict == Verdict::Foreign ? "foreign" : "corrupt";
    const std::string what = first.verdict == Verdict::Foreign ? "is not a store of this game" : "cannot be used";
    std::string moveError;
    const auto aside = MoveAside(path, tag, moveError);
    if (!aside) {
        log.Error("PREFS: database " + path.string() + " " + what + " (" + first.reason + ") nor moved aside (" +
                  moveError + "); preferences of this run are kept in memory only");
        auto db = OpenInMemory(log);
        db->unreadable_ = true;
        return db;
    }
    log.Error("PREFS: database " + path.string() + " " + what + " (" + first.reason + "), moved aside to " +
              aside->string() + "; starting from a fresh store");

    OpenAttempt fresh = TryOpen(path, ownTables);
    if (!fresh.db) {
        log.Error("PREFS: cannot create a fresh database at " + path.string() + " (" + fresh.reason +
                  "); preferences of this run are kept in memory only");
        auto db = OpenInMemory(log);
        db->unreadable_ = true;
        return db;
    }
    auto db = std::shared_ptr<SqliteDatabase>(new SqliteDatabase(fresh.db, path, log));
    db->movedAside_ = aside;
    db->readOnly_ = fresh.readOnly;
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
    if (readOnly_) return false;
    int logFrames = 0, copied = 0;
    // TRUNCATE: a full copy with syncs that also empties the log file
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &copied);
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
