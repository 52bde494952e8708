// Typed key-value rows of the preference store, read and written through prepared statements,
// grouped into transactions, and kept in memory while the disk takes no writes.
#include "platform/sqlite/sqlite_prefs.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "core/log.h"

namespace sundral {
namespace {

constexpr std::string_view kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind INTEGER NOT NULL,"
    "  value"
    ") WITHOUT ROWID";

// Values the game could not use, copied here exactly as they were before a fallback replaced them.
constexpr std::string_view kSetAsideSchema =
    "CREATE TABLE IF NOT EXISTS prefs_set_aside ("
    "  key TEXT NOT NULL,"
    "  kind INTEGER,"
    "  value,"
    "  at TEXT NOT NULL"
    ")";

// What the player reads about a write that failed with this code.
std::string ProblemText(int code) {
    switch (code & 0xFF) {
        case SQLITE_FULL: return "the disk is full";
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_CANTOPEN: return "the saved game may not be written";
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "another program holds the saved game";
        case SQLITE_IOERR: return "the disk reports an error";
        case SQLITE_NOMEM: return "the computer is out of memory";
        default: return "the saved game cannot be written";
    }
}

// A stored text for a log line: printable, cut short.
std::string Quoted(std::string_view text) {
    constexpr size_t kShown = 40;
    std::string out = "\"";
    for (size_t i = 0; i < text.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        out += c < 0x20 || c == 0x7F ? '?' : char(c);
    }
    if (text.size() > kShown) out += "...";
    return out + "\"";
}

}  // namespace

std::unique_ptr<SqlitePrefs> SqlitePrefs::Open(const std::filesystem::path& path, Log& log) {
    return std::make_unique<SqlitePrefs>(SqliteDatabase::Open(path, log));
}

std::unique_ptr<SqlitePrefs> SqlitePrefs::OpenInMemory(Log& log) {
    return std::make_unique<SqlitePrefs>(SqliteDatabase::OpenInMemory(log));
}

SqlitePrefs::SqlitePrefs(std::shared_ptr<SqliteDatabase> database) : db_(std::move(database)) {
    // a read-only file that has the table already needs no write here
    if (!db_->ReadOnly()) db_->Exec(kSchema);
    select_ = db_->Prepare("SELECT kind, value FROM prefs WHERE key = ?1");
    upsert_ = db_->Prepare(
        "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    delete_ = db_->Prepare("DELETE FROM prefs WHERE key = ?1");
    if (db_->Unreadable()) problem_ = "the saved game cannot be read";
    else if (db_->ReadOnly()) problem_ = "the saved game may not be written";
}

// ---- Reading ---------------------------------------------------------------------------------

std::optional<SqlitePrefs::Value> SqlitePrefs::ReadRow(std::string_view key) const {
    if (!select_.IsValid()) return std::nullopt;
    select_.Reset();
    select_.Bind(1, key);
    const int rc = select_.Step();
    std::optional<Value> found;
    if (rc == SQLITE_ROW) {
        Value v;
        v.kind = Kind(select_.ColumnInt64(0));
        v.column = select_.ColumnType(1);
        if (v.column == SQLITE_INTEGER) {
            v.i = select_.ColumnInt64(1);
            v.d = double(v.i);
        } else if (v.column == SQLITE_FLOAT) {
            v.d = select_.ColumnDouble(1);
        } else if (v.column == SQLITE_TEXT || v.column == SQLITE_BLOB) {
            v.s = select_.ColumnText(1);
        }
        found = std::move(v);
    } else if (rc != SQLITE_DONE) {
        // A value the game cannot see would be taken for a missing one and overwritten with a
        // default: from now on nothing of this run goes to the file.
        if (!readFailed_) {
            readFailed_ = true;
            problem_ = "the saved game cannot be read";
            db_->GetLog().Error("PREFS: cannot read \"" + std::string(key) + "\" (" + db_->LastError() +
                                "); nothing of this run is written to the file");
        }
    }
    select_.Reset();
    return found;
}

std::optional<SqlitePrefs::Value> SqlitePrefs::Lookup(std::string_view key) const {
    for (auto it = transaction_.rbegin(); it != transaction_.rend(); ++it)
        if (it->first == key) return it->second.deleted ? std::nullopt : std::optional<Value>(it->second);
    if (auto it = unsaved_.find(key); it != unsaved_.end())
        return it->second.deleted ? std::nullopt : std::optional<Value>(it->second);
    return ReadRow(key);
}

int SqlitePrefs::GetInt(std::string_view key) const {
    const auto v = Lookup(key);
    if (!v || v->kind != Kind::Int || v->column != SQLITE_INTEGER) return 0;
    // a value outside the int range can only come from an edited file: read as absent
    if (v->i < std::numeric_limits<int>::min() || v->i > std::numeric_limits<int>::max()) return 0;
    return int(v->i);
}

double SqlitePrefs::GetDouble(std::string_view key) const {
    const auto v = Lookup(key);
    // SQLite keeps a NaN as NULL, which reads as 0 here; a whole number written by hand counts
    if (!v || v->kind != Kind::Float || (v->column != SQLITE_FLOAT && v->column != SQLITE_INTEGER)) return 0;
    return v->d;
}

float SqlitePrefs::GetFloat(std::string_view key) const {
    const double d = GetDouble(key);
    // beyond the float range a value reads as the float infinity, as a narrowing would give
    if (std::fabs(d) > double(std::numeric_limits<float>::max()))
        return d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

std::string SqlitePrefs::GetString(std::string_view key) const {
    const auto v = Lookup(key);
    if (!v || v->kind != Kind::String || v->column != SQLITE_TEXT) return {};
    return v->s;
}

bool SqlitePrefs::HasKey(std::string_view key) const { return Lookup(key).has_value(); }

Prefs::Stored SqlitePrefs::KindOf(std::string_view key) const {
    const auto v = Lookup(key);
    if (!v) return Stored::None;
    if (v->kind == Kind::Int && v->column == SQLITE_INTEGER) return Stored::Int;
    if (v->kind == Kind::Float && (v->column == SQLITE_FLOAT || v->column == SQLITE_INTEGER)) return Stored::Float;
    if (v->kind == Kind::String && v->column == SQLITE_TEXT) return Stored::String;
    return Stored::Other;
}

std::string SqlitePrefs::Describe(std::string_view key) const {
    const auto v = Lookup(key);
    if (!v) return "nothing";
    std::string what;
    switch (v->column) {
        case SQLITE_INTEGER: what = fmt::format("the whole number {}", v->i); break;
        case SQLITE_FLOAT: what = fmt::format("the number {}", v->d); break;
        case SQLITE_TEXT: what = "the text " + Quoted(v->s); break;
        case SQLITE_BLOB: what = fmt::format("a blob of {} bytes", v->s.size()); break;
        default: what = "null"; break;
    }
    const char* kind = v->kind == Kind::Int ? "int" : v->kind == Kind::Float ? "float" : v->kind == Kind::String ? "string" : nullptr;
    return what + (kind ? std::string(" (stored as ") + kind + ")" : fmt::format(" (stored as type {})", int64_t(v->kind)));
}

// ---- Writing ---------------------------------------------------------------------------------

void SqlitePrefs::NoteFailure(int code) const {
    problem_ = ProblemText(code);
    if (loggedKinds_.insert(code & 0xFF).second)
        db_->GetLog().Error("PREFS: cannot save (" + db_->LastError() + ", " + problem_ +
                            "); progress is kept in memory and saved once the store takes writes again");
}

bool SqlitePrefs::Exec(const char* sql) {
    if (!db_->Handle()) return false;
    const int rc = sqlite3_exec(db_->Handle(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) NoteFailure(rc);
    return rc == SQLITE_OK;
}

bool SqlitePrefs::Apply(const std::string& key, const Value& value) {
    SqliteStatement& stmt = value.deleted ? delete_ : upsert_;
    if (!stmt.IsValid()) {
        NoteFailure(SQLITE_ERROR);
        return false;
    }
    stmt.Reset();
    stmt.Bind(1, std::string_view(key));
    if (!value.deleted) {
        stmt.Bind(2, int64_t(value.kind));
        if (value.kind == Kind::Int) stmt.Bind(3, value.i);
        else if (value.kind == Kind::Float) stmt.Bind(3, value.d);
        else stmt.Bind(3, std::string_view(value.s));
    }
    const int rc = stmt.Step();
    stmt.Reset();
    if (rc != SQLITE_DONE) NoteFailure(rc);
    return rc == SQLITE_DONE;
}

void SqlitePrefs::Write(std::string_view key, Value value) {
    if (depth_ == 0) {
        BeginTransaction(false);
        Write(key, std::move(value));
        EndTransaction();
        return;
    }
    transaction_.emplace_back(std::string(key), std::move(value));
    if (onConnection_ && !failed_ && !Apply(transaction_.back().first, transaction_.back().second)) failed_ = true;
}

void SqlitePrefs::SetInt(std::string_view key, int value) {
    Write(key, {.kind = Kind::Int, .i = value, .d = double(value), .column = SQLITE_INTEGER});
}

void SqlitePrefs::SetFloat(std::string_view key, float value) { SetDouble(key, double(value)); }

void SqlitePrefs::SetDouble(std::string_view key, double value) {
    Write(key, {.kind = Kind::Float, .d = value, .column = std::isnan(value) ? SQLITE_NULL : SQLITE_FLOAT});
}

void SqlitePrefs::SetString(std::string_view key, std::string_view value) {
    Write(key, {.kind = Kind::String, .s = std::string(value), .column = SQLITE_TEXT});
}

void SqlitePrefs::DeleteKey(std::string_view key) { Write(key, {.deleted = true}); }

void SqlitePrefs::SetAside(std::string_view key) {
    // Only while writes reach the file: in memory the value on disk is not touched anyway.
    if (!unsaved_.empty() || readFailed_ || db_->ReadOnly() || !db_->Handle()) return;
    BeginTransaction(false);
    if (onConnection_ && !failed_) {
        bool ok = db_->Exec(kSetAsideSchema);
        SqliteStatement copy = db_->Prepare(
            "INSERT INTO prefs_set_aside (key, kind, value, at) "
            "SELECT key, kind, value, strftime('%Y-%m-%dT%H:%M:%SZ', 'now') FROM prefs WHERE key = ?1");
        if (ok && copy.IsValid()) {
            copy.Bind(1, key);
            const int rc = copy.Step();
            if (rc != SQLITE_DONE) {
                NoteFailure(rc);
                ok = false;
            }
        } else {
            ok = false;
        }
        if (!ok) failed_ = true;
    }
    EndTransaction();
}

// ---- Transactions ----------------------------------------------------------------------------

void SqlitePrefs::BeginTransaction(bool durable) {
    if (depth_++ > 0) {
        // the sync level is fixed once a transaction runs: the commit is followed by a sync
        if (durable && !durable_) syncAfterCommit_ = true;
        return;
    }
    transaction_.clear();
    durable_ = durable;
    syncAfterCommit_ = false;
    failed_ = false;
    onConnection_ = false;
    // While earlier writes wait in memory, later ones wait behind them: the file only ever
    // holds a state the game really was in.
    if (unsaved_.empty() && !readFailed_ && !db_->ReadOnly() && db_->Handle()) {
        // FULL syncs the log at the commit: the transaction survives a power loss
        if (durable_) Exec("PRAGMA synchronous=FULL");
        if (Exec("BEGIN IMMEDIATE"))
            onConnection_ = true;
        else
            failed_ = true;
    }
}

bool SqlitePrefs::EndTransaction() {
    if (depth_ == 0) return true;
    if (--depth_ > 0) return true;

    bool saved = false;
    if (onConnection_ && !failed_) saved = Exec("COMMIT");
    if (onConnection_ && !saved && db_->Handle() && !sqlite3_get_autocommit(db_->Handle()))
        sqlite3_exec(db_->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    if (onConnection_ && durable_) Exec("PRAGMA synchronous=NORMAL");
    // a checkpoint syncs the log before it copies it
    if (saved && syncAfterCommit_) sqlite3_wal_checkpoint_v2(db_->Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    const bool tried = onConnection_;
    onConnection_ = false;

    if (!saved) {
        for (auto& [key, value] : transaction_) unsaved_.insert_or_assign(key, std::move(value));
        // a failure just now waits for the pause; older writes may go with this one
        if (tried) nextTry_ = std::chrono::steady_clock::now() + retryPause;
        saved = TryFlush(false);
    } else if (!db_->Unreadable()) {
        problem_.clear();
    }
    transaction_.clear();
    return saved;
}

bool SqlitePrefs::TryFlush(bool force) {
    if (unsaved_.empty()) return true;
    if (readFailed_ || db_->ReadOnly() || !db_->Handle()) return false;
    const auto now = std::chrono::steady_clock::now();
    if (!force && now < nextTry_) return false;

    Exec("PRAGMA synchronous=FULL");
    bool ok = Exec("BEGIN IMMEDIATE");
    for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) ok = Apply(it->first, it->second);
    if (ok) ok = Exec("COMMIT");
    if (!ok && !sqlite3_get_autocommit(db_->Handle())) sqlite3_exec(db_->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    Exec("PRAGMA synchronous=NORMAL");
    if (!ok) {
        nextTry_ = now + retryPause;
        return false;
    }
    db_->GetLog().Info(fmt::format("PREFS: the store takes writes again; {} values kept in memory are saved",
                                   unsaved_.size()));
    unsaved_.clear();
    if (!db_->Unreadable()) problem_.clear();
    return true;
}

bool SqlitePrefs::Save() {
    const bool flushed = TryFlush(true);
    if (db_->Unreadable() || db_->ReadOnly()) return false;
    return db_->Checkpoint() && flushed;
}

std::string SqlitePrefs::SavingProblem() const { return problem_; }

}  // namespace sundral
