// Internet reachability as a cached answer: every `interval` a TCP connection to the settings
// server is attempted in the background (curl multi, connect only), driven by Update without
// ever blocking a frame.
#pragma once

#include <chrono>
#include <optional>
#include <string>

using CURLM = void;
using CURL = void;

namespace sundral {

struct ReachabilityOptions {
    // the address whose host and port are tried ("http://host:port/...")
    std::string url;
    std::chrono::milliseconds interval{30'000};
    std::chrono::milliseconds timeout{3'000};
};

class ReachabilityProbe {
public:
    explicit ReachabilityProbe(ReachabilityOptions options);
    ~ReachabilityProbe();
    ReachabilityProbe(const ReachabilityProbe&) = delete;
    ReachabilityProbe& operator=(const ReachabilityProbe&) = delete;

    // starts a probe when one is due, moves a running one on; cheap when nothing is due
    void Update(std::chrono::steady_clock::time_point now);
    // nullopt until the first probe has finished
    std::optional<bool> LastAnswer() const { return answer_; }
    bool IsProbing() const { return easy_ != nullptr; }

private:
    void Start();

    ReachabilityOptions options_;
    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
    std::optional<std::chrono::steady_clock::time_point> nextProbe_;
    std::optional<bool> answer_;
};

}  // namespace sundral
