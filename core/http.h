// HTTP GET for the game's network requests (ad settings, country check, leaderboard).
// `Get` never blocks: it hands back an HttpFuture that a timed sequence awaits
// (`co_await http.Get(url)`), and the engine calls `Poll` once per frame to move requests on.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace sundral {

struct HttpResult {
    // the response body (also kept for a status outside 200-299)
    std::string text;
    // empty when the request succeeded; otherwise what went wrong (refused, unresolvable,
    // timed out, "HTTP status 404", ...)
    std::string error;

    bool Failed() const { return !error.empty(); }
};

// Shared state of one request: the client completes it, the game reads it. Copies share it,
// so a result outlives the request and a request outlives whoever waits for it.
class HttpFuture {
public:
    struct State {
        bool ready = false;
        HttpResult result;
    };

    // A request that never started: ready, with an error.
    HttpFuture() = default;
    explicit HttpFuture(std::shared_ptr<State> state) : state_(std::move(state)) {}

    static HttpFuture Completed(HttpResult result) {
        auto state = std::make_shared<State>();
        state->ready = true;
        state->result = std::move(result);
        return HttpFuture(std::move(state));
    }

    bool IsReady() const { return !state_ || state_->ready; }
    // Reading before IsReady() gives an error result, never a half-made success.
    HttpResult Result() const {
        if (!state_) return {{}, "HTTP: no request"};
        if (!state_->ready) return {{}, "HTTP: request still running"};
        return state_->result;
    }

private:
    std::shared_ptr<State> state_;
};

class Http {
public:
    virtual ~Http() = default;
    virtual HttpFuture Get(std::string_view url) = 0;
    // Moves requests on and completes finished ones; never blocks. Called once per frame.
    virtual void Poll() = 0;
};

// Form encoding of a UTF-8 text for a URL: letters, digits and "-_.~" stay, a space becomes
// "+", every other byte becomes %XX (upper-case hex). "Jo Ann|5" → "Jo+Ann%7C5".
inline std::string UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

}  // namespace sundral
