// The desktop notification schedule: kept in the player's database across restarts, shown when
// due through notify-send with safe arguments, and cancelled by id.
#include "platform/desktop/desktop_notifications.h"

#include <gtest/gtest.h>

#include "core/log.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "fixtures/temp_folder.h"

namespace sundral {
namespace {

// Checks a reminder schedule that lives in a database and is shown through a launcher callback.
// The fixture's Open builds the notifications on a given database with the manual clock and a
// launcher that appends the argument list to shown. A test schedules a variant of this reminder,
// moves the clock by hand and calls Update, since time passing alone shows nothing. Then it
// compares shown with the next due time in Schedule, which is keyed by the reminder's id.
LocalNotification BonusReminder() {
    return {.id = 1,
            .firstDelaySeconds = 172800,
            .periodSeconds = 172800,
            .title = "Sundral Slots",
            .text = "Your bonus is ready, click here to collect",
            .accent = {255, 68, 68, 255},
            .sound = true,
            .vibrate = true,
            .lights = true,
            .smallIcon = "notify_icon_small",
            .largeIcon = "app_icon"};
}

class DesktopNotificationsTest : public ::testing::Test {
protected:
    DesktopNotificationsTest() { log.SetEchoToStderr(false); }

    std::unique_ptr<DesktopNotifications> Open(std::shared_ptr<SqliteDatabase> db) {
        return std::make_unique<DesktopNotifications>(std::move(db), clock, [this](const auto& argv) {
            shown.push_back(argv);
            return true;
        });
    }

    TempFolder folder;
    Log log;
    ManualClock clock{*DateTime::FromCivil(2024, 6, 1, 12, 0, 0, DateTimeKind::Utc)};
    std::vector<std::vector<std::string>> shown;
};

TEST_F(DesktopNotificationsTest, TheScheduleIsKeptBesideThePreferencesAcrossARestart) {
    const auto file = folder / "prefs.sqlite";
    {
        auto prefs = SqlitePrefs::Open(file, log);
        prefs->SetFloat("Coins", 1000);
        // The schedule shares the connection of the preferences. Both objects go away at the end
        // of this block, so what the second half reads must come from the file, including the
        // cancellation of reminder 2.
        auto notifications = Open(prefs->Database());
        notifications->ScheduleRepeating(BonusReminder());
        LocalNotification other = BonusReminder();
        other.id = 2;
        notifications->ScheduleRepeating(other);
        notifications->Cancel(2);
    }
    auto prefs = SqlitePrefs::Open(file, log);
    auto notifications = Open(prefs->Database());
    ASSERT_EQ(notifications->Schedule().size(), 1u);
    const ScheduledNotification& kept = notifications->Schedule().at(1);
    EXPECT_EQ(kept.notification, BonusReminder());
    EXPECT_EQ(kept.nextDueUtcTicks, clock.NowUtc().ticks + 172800 * kTicksPerSecond);
    // the schedule is no preference key
    EXPECT_FALSE(prefs->HasKey("1"));
    EXPECT_EQ(prefs->GetFloat("Coins"), 1000.0f);
    EXPECT_TRUE(log.Contains("NOTIFY: reminder 1 \"Sundral Slots\" first in 172800 s"));
    EXPECT_EQ(log.ErrorCount(), 0u);
}

TEST_F(DesktopNotificationsTest, ADueReminderIsShownOnceAndMovesToItsNextFutureShowing) {
    auto notifications = Open(SqliteDatabase::OpenInMemory(log));
    LocalNotification n = BonusReminder();
    n.text = "-rf: a text that looks like an option";
    notifications->ScheduleRepeating(n);
    const int64_t first = notifications->Schedule().at(1).nextDueUtcTicks;

    // One second short of the first due time of 172800 s, so nothing may be shown yet.
    clock.Advance(TimeSpan::FromSeconds(172799));
    notifications->Update();
    EXPECT_TRUE(shown.empty());

    // three periods late (the game was closed): one showing, then the next one in the future
    clock.Advance(TimeSpan::FromSeconds(1 + 3 * 172800 + 10));
    notifications->Update();
    ASSERT_EQ(shown.size(), 1u);
    // The bare -- ends the options of notify-send, so a text starting with a dash is taken as the
    // body.
    EXPECT_EQ(shown[0], (std::vector<std::string>{"notify-send", "--app-name=Sundral Slots", "--urgency=normal", "--",
                                                  "Sundral Slots", "-rf: a text that looks like an option"}));
    // The clock now stands 172799 + 1 + 518400 + 10 = 691210 s after the start, which is 10 s past
    // the first due time plus three periods. Four showings were due and one is made; the next lies
    // four periods after the first.
    EXPECT_EQ(notifications->Schedule().at(1).nextDueUtcTicks, first + 4 * 172800 * kTicksPerSecond);
    EXPECT_TRUE(log.Contains("NOTIFY: showing reminder 1"));
    notifications->Update();
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(DesktopNotificationsTest, AOneOffReminderIsGoneAfterItsShowingAndCancelOfAnUnknownIdDoesNothing) {
    auto notifications = Open(SqliteDatabase::OpenInMemory(log));
    LocalNotification once = BonusReminder();
    // A period of zero marks a one-off: instead of getting a new due time, the entry leaves the
    // schedule.
    once.periodSeconds = 0;
    once.firstDelaySeconds = 5;
    notifications->ScheduleRepeating(once);
    notifications->Cancel(99);
    clock.Advance(TimeSpan::FromSeconds(5));
    notifications->Update();
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_TRUE(notifications->Schedule().empty());
    EXPECT_EQ(log.ErrorCount(), 0u);
}

}  // namespace
}  // namespace sundral
