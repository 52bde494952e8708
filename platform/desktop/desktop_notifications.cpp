// The desktop's notification schedule: kept in SQLite, shown through notify-send.
#include "platform/desktop/desktop_notifications.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "core/log.h"

namespace sundral {
namespace {

// Keeps the reminders in a map and mirrors every change into one SQLite table, so the map serves
// each lookup and the table serves the next start. The constructor creates the table and loads the
// map from it. ScheduleRepeating and Cancel then write the table first and the map second. Update
// compares each due time with the clock, shows what is due, and either moves the reminder on by
// whole periods or cancels it when it has no period.
constexpr std::string_view kSchema =
    "CREATE TABLE IF NOT EXISTS notifications ("
    "  id INTEGER PRIMARY KEY,"
    "  next_due_utc_ticks INTEGER NOT NULL,"
    "  first_delay_seconds REAL NOT NULL,"
    "  period_seconds REAL NOT NULL,"
    "  title TEXT NOT NULL,"
    "  body TEXT NOT NULL,"
    "  accent_rgba INTEGER NOT NULL,"
    "  flags INTEGER NOT NULL,"
    "  small_icon TEXT NOT NULL,"
    "  large_icon TEXT NOT NULL"
    ")";

// bits of the flags column
constexpr int64_t kSound = 1, kVibrate = 2, kLights = 4;

// Each channel is widened to 64 bits before its shift, so a red of 128 or more cannot reach a sign
// bit. The value is never negative: {255, 128, 0, 255} gives 0xFF8000FF, stored as 4286578943.
int64_t PackRgba(Color32 c) { return (int64_t(c.r) << 24) | (int64_t(c.g) << 16) | (int64_t(c.b) << 8) | c.a; }
Color32 UnpackRgba(int64_t v) {
    return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

int64_t SecondsToTicks(double seconds) {
    // NaN, infinity and negative values become 0, because converting them to an integer would be
    // undefined or put a due time in the past. As a delay 0 means due now; as a period it means no
    // repeat.
    if (!std::isfinite(seconds) || seconds < 0) return 0;
    // a century is as far as a reminder can sensibly wait
    return int64_t(std::min(seconds, 100.0 * 365 * 86400) * double(kTicksPerSecond));
}

}  // namespace

// Members are initialised in declaration order, and db_ is declared before log_, so GetLog() is
// called on the pointer that was just moved in.
DesktopNotifications::DesktopNotifications(std::shared_ptr<SqliteDatabase> database, const Clock& clock,
                                           ProcessLauncher launcher)
    : db_(std::move(database)), clock_(clock), log_(db_->GetLog()), children_(log_),
      launcher_(std::move(launcher)) {
    // A launcher passed in wins. With none passed and no notify-send on PATH, launcher_ stays
    // empty and Show only logs.
    if (!launcher_ && IsProgramOnPath("notify-send")) launcher_ = children_.Launcher();
    // The table must exist before Load, since SQLite cannot prepare a SELECT on a missing one.
    db_->Exec(kSchema);
    Load();
}

void DesktopNotifications::Load() {
    SqliteStatement select = db_->Prepare(
        "SELECT id, next_due_utc_ticks, first_delay_seconds, period_seconds, title, body, accent_rgba, "
        "flags, small_icon, large_icon FROM notifications");
    while (select.Step() == SQLITE_ROW) {
        ScheduledNotification entry;
        LocalNotification& n = entry.notification;
        n.id = int(select.ColumnInt64(0));
        entry.nextDueUtcTicks = select.ColumnInt64(1);
        n.firstDelaySeconds = select.ColumnDouble(2);
        n.periodSeconds = select.ColumnDouble(3);
        n.title = select.ColumnText(4);
        n.text = select.ColumnText(5);
        n.accent = UnpackRgba(select.ColumnInt64(6));
        const int64_t flags = select.ColumnInt64(7);
        // Any nonzero result of the mask turns into true: flags of 5 set sound and lights but not
        // vibrate.
        n.sound = flags & kSound;
        n.vibrate = flags & kVibrate;
        n.lights = flags & kLights;
        n.smallIcon = select.ColumnText(8);
        n.largeIcon = select.ColumnText(9);
        schedule_[n.id] = std::move(entry);
    }
}

// The id is the primary key, so the same statement adds a new reminder and overwrites one whose
// due time moved. A failure is logged and not returned, so callers carry on with the map.
void DesktopNotifications::Store(const ScheduledNotification& entry) {
    const LocalNotification& n = entry.notification;
    SqliteStatement upsert = db_->Prepare(
        "INSERT OR REPLACE INTO notifications (id, next_due_utc_ticks, first_delay_seconds, period_seconds, "
        "title, body, accent_rgba, flags, small_icon, large_icon) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    upsert.Bind(1, int64_t(n.id));
    upsert.Bind(2, entry.nextDueUtcTicks);
    upsert.Bind(3, n.firstDelaySeconds);
    upsert.Bind(4, n.periodSeconds);
    upsert.Bind(5, n.title);
    upsert.Bind(6, n.text);
    upsert.Bind(7, PackRgba(n.accent));
    upsert.Bind(8, (n.sound ? kSound : 0) | (n.vibrate ? kVibrate : 0) | (n.lights ? kLights : 0));
    upsert.Bind(9, n.smallIcon);
    upsert.Bind(10, n.largeIcon);
    if (upsert.Step() != SQLITE_DONE) log_.Error("NOTIFY: cannot store reminder " + std::to_string(n.id) + ": " + db_->LastError());
}

void DesktopNotifications::ScheduleRepeating(const LocalNotification& notification) {
    // Only the first delay counts here; the period first matters in Update. Scheduling an id again
    // replaces its entry and restarts its wait.
    ScheduledNotification entry{notification, clock_.NowUtc().ticks + SecondsToTicks(notification.firstDelaySeconds)};
    Store(entry);
    log_.Info(fmt::format("NOTIFY: reminder {} \"{}\" first in {} s, then every {} s", notification.id,
                          notification.title, notification.firstDelaySeconds, notification.periodSeconds));
    schedule_[notification.id] = std::move(entry);
}

void DesktopNotifications::Cancel(int id) {
    SqliteStatement del = db_->Prepare("DELETE FROM notifications WHERE id = ?1");
    del.Bind(1, int64_t(id));
    if (del.Step() != SQLITE_DONE) log_.Error("NOTIFY: cannot cancel reminder " + std::to_string(id) + ": " + db_->LastError());
    // erase returns how many entries went, so cancelling an unknown id logs no cancellation.
    if (schedule_.erase(id)) log_.Info("NOTIFY: reminder " + std::to_string(id) + " cancelled");
}

void DesktopNotifications::Update() {
    children_.ReapFinished();
    const int64_t now = clock_.NowUtc().ticks;
    // Cancel erases from schedule_, which would invalidate the iterator of the loop below, so the
    // ids are gathered first.
    std::vector<int> finished;
    for (auto& [id, entry] : schedule_) {
        if (entry.nextDueUtcTicks > now) continue;
        Show(entry.notification);
        const int64_t period = SecondsToTicks(entry.notification.periodSeconds);
        // A reminder without a period is done after one showing. This test also keeps zero out of
        // the division below.
        if (period <= 0) {
            finished.push_back(id);
            continue;
        }
        // Counts the periods up to and including the one now running, so the new due time is later
        // than now. Due at 100 with period 30 and now 175: 75 / 30 + 1 = 3, next due 190.
        const int64_t missed = (now - entry.nextDueUtcTicks) / period + 1;
        entry.nextDueUtcTicks += missed * period;
        // The new due time is saved at once, so a restart does not show the same reminder again.
        Store(entry);
    }
    for (int id : finished) Cancel(id);
}

void DesktopNotifications::Show(const LocalNotification& n) {
    log_.Info(fmt::format("NOTIFY: showing reminder {}: {} - {}", n.id, n.title, n.text));
    if (!launcher_) return;
    // "--" ends the options, so a title or text starting with "-" stays text
    launcher_({"notify-send", "--app-name=Sundral Slots", "--urgency=normal", "--", n.title, n.text});
}

}  // namespace sundral
