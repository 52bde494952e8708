// Local notifications on the desktop: the schedule lives in the table "notifications" of the
// player's database (so it survives restarts), every change is logged, and a reminder that
// falls due while the game runs is shown with notify-send when that is on PATH (the log line
// is the record otherwise).
#pragma once

#include <map>
#include <memory>

#include "core/clock.h"
#include "core/notifications.h"
#include "platform/desktop/child_processes.h"
#include "platform/sqlite/sqlite_database.h"

namespace sundral {

class Log;

struct ScheduledNotification {
    LocalNotification notification;
    // UTC ticks of the next showing
    int64_t nextDueUtcTicks = 0;
};

class DesktopNotifications final : public Notifications {
public:
    // Reads the schedule kept in the database. Without a launcher, notify-send is used when
    // it is on PATH.
    DesktopNotifications(std::shared_ptr<SqliteDatabase> database, const Clock& clock,
                         ProcessLauncher launcher = {});

    void ScheduleRepeating(const LocalNotification& notification) override;
    void Cancel(int id) override;

    // Shows the reminders that are due and moves each to its next showing (one showing for
    // all the periods missed while the game was closed). Cheap when nothing is due.
    void Update();

    const std::map<int, ScheduledNotification>& Schedule() const { return schedule_; }

private:
    void Load();
    void Store(const ScheduledNotification& entry);
    void Show(const LocalNotification& notification);

    std::shared_ptr<SqliteDatabase> db_;
    const Clock& clock_;
    Log& log_;
    ChildProcesses children_;
    ProcessLauncher launcher_;
    std::map<int, ScheduledNotification> schedule_;
};

}  // namespace sundral
