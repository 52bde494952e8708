// The leaderboard tables and their statements.
#include "tools/services/leaderboard_store.h"

#include <chrono>
#include <ctime>

#include <sqlite3.h>
#include <fmt/format.h>

#include "platform/sqlite/sqlite_database.h"

namespace sundral::services {

namespace {

// `id` breaks ties between entries made in the same second: the earlier entry ranks first.
constexpr std::string_view kSchema = R"(
CREATE TABLE IF NOT EXISTS entries (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  board TEXT NOT NULL,
  name TEXT NOT NULL,
  score INTEGER NOT NULL,
  time INTEGER NOT NULL,
  UNIQUE (board, name)
);
CREATE INDEX IF NOT EXISTS entries_by_rank ON entries (board, score DESC, time, id);
)";

// Rows ranked before the entry (board, score, time, id): its 0-based place.
constexpr std::string_view kPlaceOf =
    "SELECT COUNT(*) FROM entries WHERE board = ?1 AND (score > ?2 OR (score = ?2 AND (time < ?3 OR "
    "(time = ?3 AND id < ?4))))";

// The clock used when Open is given none.
int64_t SystemNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// Defined here so that the header needs no SQLite types.
struct LeaderboardStore::Statements {
    SqliteStatement add, remove, board, entry, place, count;
};

namespace {
// A prepared statement in use: rewound when taken and when let go, so no statement holds a read
// open between requests (which would keep the write-ahead log from being checkpointed).
class InUse {
public:
    explicit InUse(SqliteStatement& s) : s_(s) { s_.Reset(); }
    // Runs on every way out of a method, such as Entry's early return for a missing name.
    ~InUse() { s_.Reset(); }
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;
    SqliteStatement* operator->() { return &s_; }

private:
    SqliteStatement& s_;
};
}  // namespace

// Division drops the milliseconds, so 1999 gives "1970-01-01T00:00:01Z". gmtime_r fills the
// caller's own struct instead of a shared one; its years count from 1900 and its months from 0,
// hence the additions below.
std::string BoardDateText(int64_t unixMilliseconds) {
    const std::time_t t = static_cast<std::time_t>(unixMilliseconds / 1000);
    std::tm utc{};
    gmtime_r(&t, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec);
}

// Kelp with 1150 points at time 0 in place 11 reads "Kelp|1150|0||1970-01-01T00:00:00Z|11".
// Readers go by position, so the empty fourth field must stay.
std::string BoardRowText(const BoardEntry& entry) {
    return fmt::format("{}|{}|0||{}|{}", entry.name, entry.score, BoardDateText(entry.time), entry.place);
}

std::unique_ptr<LeaderboardStore> LeaderboardStore::Open(const std::filesystem::path& file, Log& log,
                                                         std::function<int64_t()> now) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // the board's own table: a file of another program's making is moved aside, not written in
    static constexpr std::string_view kBoardTables[] = {"entries"};
    auto db = SqliteDatabase::Open(file, log, kBoardTables);
    // The schema runs on every opening; IF NOT EXISTS leaves a filled board as it is. It has to
    // come before the constructor, whose statements can be prepared only once the table exists.
    if (!db || !db->Exec(kSchema)) return nullptr;
    // The constructor is private, so make_unique cannot reach it. An empty `now` is replaced here,
    // and so now_() can be called without a check.
    return std::unique_ptr<LeaderboardStore>(new LeaderboardStore(std::move(db), now ? std::move(now) : SystemNow));
}

LeaderboardStore::LeaderboardStore(std::shared_ptr<SqliteDatabase> db, std::function<int64_t()> now)
    : db_(std::move(db)), now_(std::move(now)), statements_(std::make_unique<Statements>()) {
    Statements& s = *statements_;
    // With 500 on the board, adding 400 or 500 changes nothing, while 700 replaces score and time.
    // The row keeps its id even then.
    s.add = db_->Prepare(
        "INSERT INTO entries (board, name, score, time) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT (board, name) DO UPDATE SET score = excluded.score, time = excluded.time "
        "WHERE excluded.score > entries.score");
    s.remove = db_->Prepare("DELETE FROM entries WHERE board = ?1 AND name = ?2");
    // This order, the comparison in kPlaceOf and the index entries_by_rank have to agree;
    // otherwise Board and Entry would give the same name different places.
    s.board = db_->Prepare("SELECT name, score, time FROM entries WHERE board = ?1 ORDER BY score DESC, time, id LIMIT ?2");
    s.entry = db_->Prepare("SELECT score, time, id FROM entries WHERE board = ?1 AND name = ?2");
    s.place = db_->Prepare(kPlaceOf);
    s.count = db_->Prepare("SELECT COUNT(*) FROM entries WHERE board = ?1");
}

// Defined here, where Statements is complete, as unique_ptr needs in order to delete it.
// `statements_` is declared after `db_`, so the statements go before the store's hold on the
// database does.
LeaderboardStore::~LeaderboardStore() = default;

// True means the statement ran, not that the score was taken: an insert that keeps the higher old
// score also ends in SQLITE_DONE.
bool LeaderboardStore::Add(const std::string& board, const std::string& name, int score) {
    InUse add(statements_->add);
    add->Bind(1, board);
    add->Bind(2, name);
    add->Bind(3, int64_t(score));
    add->Bind(4, now_());
    return add->Step() == SQLITE_DONE;
}

bool LeaderboardStore::Delete(const std::string& board, const std::string& name) {
    InUse del(statements_->remove);
    del->Bind(1, board);
    del->Bind(2, name);
    return del->Step() == SQLITE_DONE;
}

std::vector<BoardEntry> LeaderboardStore::Board(const std::string& board) {
    InUse rows(statements_->board);
    rows->Bind(1, board);
    rows->Bind(2, int64_t(kMaxRows));
    std::vector<BoardEntry> out;
    // The place is the number of rows collected so far, read before the new one is added, so the
    // places run 0, 1, 2.
    while (rows->Step() == SQLITE_ROW)
        out.push_back({.name = rows->ColumnText(0), .score = int(rows->ColumnInt64(1)), .time = rows->ColumnInt64(2),
                       .place = int(out.size())});
    return out;
}

// Two queries: the first reads the name's row, the second counts the rows ranked before it. That
// count has no limit, so a place can lie beyond the kMaxRows rows that Board returns.
std::optional<BoardEntry> LeaderboardStore::Entry(const std::string& board, const std::string& name) {
    InUse row(statements_->entry);
    row->Bind(1, board);
    row->Bind(2, name);
    if (row->Step() != SQLITE_ROW) return std::nullopt;
    BoardEntry entry{.name = name, .score = int(row->ColumnInt64(0)), .time = row->ColumnInt64(1)};
    // Needed only for the ranking, as the last tie-break after score and time.
    const int64_t id = row->ColumnInt64(2);
    // `row` is still in use here, which works because this is a different statement; taking the
    // same one twice would rewind the first use.
    InUse place(statements_->place);
    place->Bind(1, board);
    place->Bind(2, int64_t(entry.score));
    place->Bind(3, entry.time);
    place->Bind(4, id);
    // With scores 900, 700 and a later 700, the last entry has two rows before it and gets place
    // 2.
    if (place->Step() == SQLITE_ROW) entry.place = int(place->ColumnInt64(0));
    return entry;
}

int64_t LeaderboardStore::Count(const std::string& board) {
    InUse count(statements_->count);
    count->Bind(1, board);
    // Counts all the board's entries, also those past kMaxRows; a failed query gives 0, just like
    // an empty board.
    return count->Step() == SQLITE_ROW ? count->ColumnInt64(0) : 0;
}

}  // namespace sundral::services
