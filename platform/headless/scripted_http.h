// An HTTP client for tests of game code: answers come from a script instead of the network,
// and every requested address is recorded. A request completes on a later Poll, as a real one
// would, so a sequence awaiting it really waits.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/http.h"

namespace sundral {

class ScriptedHttp final : public Http {
public:
    // Every later request of exactly this address gets this answer after `polls` calls of Poll
    // (at least 1).
    void SetAnswer(std::string url, HttpResult result, int polls = 1);
    // The answer for an address with no script; by default a refused connection.
    void SetDefaultAnswer(HttpResult result) { defaultAnswer_ = std::move(result); }
    // Requests of this address stay unfinished until Release.
    void Hold(std::string url) { held_.emplace(std::move(url), 0); }
    void Release(const std::string& url) { held_.erase(url); }

    HttpFuture Get(std::string_view url) override;
    void Poll() override;

    // every requested address, in order
    const std::vector<std::string>& Requests() const { return requests_; }
    size_t PendingCount() const { return pending_.size(); }

private:
    struct Answer {
        HttpResult result;
        int polls = 1;
    };
    struct Pending {
        std::string url;
        std::shared_ptr<HttpFuture::State> state;
        HttpResult result;
        int pollsLeft = 1;
    };

    std::map<std::string, Answer> answers_;
    std::map<std::string, int> held_;
    HttpResult defaultAnswer_{{}, "HTTP: connection refused (scripted)"};
    std::vector<std::string> requests_;
    std::vector<Pending> pending_;
};

}  // namespace sundral
