// Desktop device: link opening through xdg-open, reachability, keep-awake flag and quitting.
#include "platform/desktop/desktop_device.h"

#include <chrono>

#include "core/log.h"

namespace sundral {

// Gives the game its desktop services: links pass a scheme and character filter before the
// launcher starts the opener, and reachability comes from an optional background probe. The
// per-frame update reaps ended helpers and moves the probe on, while the reachability query just
// reads the probe's last answer unless an override is set. Quitting is passed to a handler set
// from outside.
bool IsOpenableUrl(std::string_view url) {
    size_t schemeLength = 0;
    for (std::string_view scheme : {"http://", "https://", "market://"}) {
        // The match is case-sensitive, and a scheme with nothing after it is refused.
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) {
            schemeLength = scheme.size();
            break;
        }
    }
    if (schemeLength == 0) return false;
    for (const char ch : url) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the test below; with
        // the cast, UTF-8 text passes.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

DesktopDevice::DesktopDevice(Log& log, const Clock& clock, DesktopDeviceOptions options)
    : log_(log), clock_(clock), options_(std::move(options)), screenSize_(options_.screenSize), children_(log) {
    launcher_ = children_.Launcher();
    if (!options_.reachability.url.empty()) probe_ = std::make_unique<ReachabilityProbe>(options_.reachability);
    Update();
}

void DesktopDevice::SetKeepScreenAwake(bool keepAwake) {
    if (keepAwake == keepAwake_) return;
    keepAwake_ = keepAwake;
    log_.Info(keepAwake ? "DEVICE: keeping the screen awake" : "DEVICE: the screen may sleep again");
}

bool DesktopDevice::OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        // the refused text is not echoed: it may be anything, of any length
        log_.Warning("DEVICE: refused to open a link that is not http, https or market (" +
                     std::to_string(url.size()) + " characters)");
        return false;
    }
    const std::string link(url);
    // Success means the opener was started, not that it showed the page.
    if (!launcher_({options_.opener, link})) return false;
    log_.Info("DEVICE: opened " + link);
    return true;
}

bool DesktopDevice::IsInternetReachable() const {
    if (reachableOverride_) return *reachableOverride_;
    // No probe, or no answer yet, counts as unreachable.
    return probe_ && probe_->LastAnswer().value_or(false);
}

void DesktopDevice::Quit() {
    log_.Info("DEVICE: quit requested");
    if (quitHandler_) quitHandler_();
    else log_.Warning("DEVICE: no quit handler set; the request is ignored");
}

void DesktopDevice::Update() {
    children_.ReapFinished();
    if (!probe_) return;
    probe_->Update(std::chrono::steady_clock::now());
    const auto answer = probe_->LastAnswer();
    // An unset loggedAnswer_ differs from either answer, so the first one is logged and after that
    // only changes.
    if (answer && answer != loggedAnswer_) {
        log_.Info(*answer ? "DEVICE: internet reachable" : "DEVICE: internet not reachable");
        loggedAnswer_ = answer;
    }
}

}  // namespace sundral
