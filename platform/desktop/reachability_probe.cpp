// Connect-only probes of the settings server on curl's multi interface.
#include "platform/desktop/reachability_probe.h"

#include <curl/curl.h>

#include <mutex>

namespace sundral {

// Runs at most one connection attempt at a time and remembers its result. Update starts an attempt
// when the interval has passed, then drives it a little on each call until curl reports it done.
// The easy handle doubles as the "probing" state: it is non-null just while an attempt runs.
ReachabilityProbe::ReachabilityProbe(ReachabilityOptions options) : options_(std::move(options)) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
}

ReachabilityProbe::~ReachabilityProbe() {
    if (easy_) {
        curl_multi_remove_handle(multi_, easy_);
        curl_easy_cleanup(easy_);
    }
    if (multi_) curl_multi_cleanup(multi_);
}

void ReachabilityProbe::Start() {
    easy_ = curl_easy_init();
    if (!easy_) return;
    curl_easy_setopt(easy_, CURLOPT_URL, options_.url.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, long(options_.timeout.count()));
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, long(options_.timeout.count()));
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    // On failure easy_ goes back to null, so Update tries again after the next interval.
    if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
        curl_easy_cleanup(easy_);
        easy_ = nullptr;
    }
}

void ReachabilityProbe::Update(std::chrono::steady_clock::time_point now) {
    if (!multi_ || options_.url.empty()) return;
    if (!easy_) {
        if (nextProbe_ && now < *nextProbe_) return;
        // Set before Start, so an attempt that fails to start also waits a full interval.
        nextProbe_ = now + options_.interval;
        Start();
        if (!easy_) return;
    }
    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
        if (msg->msg != CURLMSG_DONE || msg->easy_handle != easy_) continue;
        // Read before the handle is removed, because removal invalidates msg.
        answer_ = msg->data.result == CURLE_OK;
        curl_multi_remove_handle(multi_, easy_);
        curl_easy_cleanup(easy_);
        easy_ = nullptr;
        break;
    }
}

}  // namespace sundral
