// The device the game runs on: platform kind, screen, keeping the screen awake, opening links,
// internet reachability, quitting, and the local date and time.
#pragma once

#include <string_view>
#include <utility>

#include "core/date_time.h"
#include "core/enum_names.h"
#include "core/math.h"

namespace sundral {

enum class PlatformKind { Android, Other };

template <>
struct EnumNames<PlatformKind> {
    static constexpr std::pair<PlatformKind, std::string_view> entries[] = {
        {PlatformKind::Android, "Android"},
        {PlatformKind::Other, "Other"},
    };
};

class Device {
public:
    virtual ~Device() = default;

    virtual PlatformKind Platform() const = 0;
    // pixels
    virtual Vec2 ScreenSize() const = 0;
    // keep the screen from dimming or sleeping while the game runs
    virtual void SetKeepScreenAwake(bool keepAwake) = 0;
    virtual bool KeepScreenAwake() const = 0;
    // Opens a web page in the system browser, or a store link in the store app. Only http,
    // https and market links are opened; false (and a log line) for anything else.
    virtual bool OpenUrl(std::string_view url) = 0;
    // The last known answer; never waits for the network.
    virtual bool IsInternetReachable() const = 0;
    virtual void Quit() = 0;
    virtual DateTime LocalNow() const = 0;
};

}  // namespace sundral
