// The desktop as the game's device: platform "Other", the window's size, links opened with
// xdg-open (no shell), reachability from a background probe of the settings server, and a quit
// callback the program sets. Update() runs once per frame.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/clock.h"
#include "core/device.h"
#include "platform/desktop/child_processes.h"
#include "platform/desktop/reachability_probe.h"

namespace sundral {

class Log;

struct DesktopDeviceOptions {
    // the browser opener, started as {opener, url}
    std::string opener = "xdg-open";
    // what the reachability probe connects to; empty switches probing off (unreachable)
    ReachabilityOptions reachability;
    Vec2 screenSize{480, 800};
};

// The links a device opens: http://, https:// and the store's market:// scheme, without
// blanks or control characters.
bool IsOpenableUrl(std::string_view url);

class DesktopDevice final : public Device {
public:
    DesktopDevice(Log& log, const Clock& clock, DesktopDeviceOptions options = {});

    PlatformKind Platform() const override { return PlatformKind::Other; }
    Vec2 ScreenSize() const override { return screenSize_; }
    void SetKeepScreenAwake(bool keepAwake) override;
    bool KeepScreenAwake() const override { return keepAwake_; }
    bool OpenUrl(std::string_view url) override;
    bool IsInternetReachable() const override;
    void Quit() override;
    DateTime LocalNow() const override { return clock_.NowLocal(); }

    // Moves the reachability probe on, logs a change of its answer, reaps finished helpers.
    void Update();

    // the window layer reports its size here
    void SetScreenSize(Vec2 size) { screenSize_ = size; }
    void SetQuitHandler(std::function<void()> handler) { quitHandler_ = std::move(handler); }
    // replaces the probe's answer (tests, --offline); nullopt gives the probe back its say
    void SetReachableOverride(std::optional<bool> reachable) { reachableOverride_ = reachable; }
    void SetLauncher(ProcessLauncher launcher) { launcher_ = std::move(launcher); }

private:
    Log& log_;
    const Clock& clock_;
    DesktopDeviceOptions options_;
    Vec2 screenSize_;
    bool keepAwake_ = false;
    std::function<void()> quitHandler_;
    std::optional<bool> reachableOverride_;
    std::optional<bool> loggedAnswer_;
    ChildProcesses children_;
    ProcessLauncher launcher_;
    std::unique_ptr<ReachabilityProbe> probe_;
};

}  // namespace sundral
