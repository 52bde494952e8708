// Local notifications: reminders the device shows on its own, even while the game is closed
// where the platform allows it. The profile schedules its bonus reminder through this.
#pragma once

#include <cstdint>
#include <string>

namespace sundral {

struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color32&) const = default;
};

struct LocalNotification {
    // scheduling an id again replaces the earlier schedule of that id
    int id = 0;
    // seconds from now to the first showing
    double firstDelaySeconds = 0;
    // seconds between showings; 0 shows it once
    double periodSeconds = 0;
    std::string title;
    std::string text;
    Color32 accent;
    bool sound = false;
    bool vibrate = false;
    bool lights = false;
    // icon resource names of the platform's notification area
    std::string smallIcon;
    std::string largeIcon;

    bool operator==(const LocalNotification&) const = default;
};

class Notifications {
public:
    virtual ~Notifications() = default;
    virtual void ScheduleRepeating(const LocalNotification& notification) = 0;
    // cancelling an id that is not scheduled does nothing
    virtual void Cancel(int id) = 0;
};

}  // namespace sundral
