// Scripted answers for the test HTTP client.
#include "platform/headless/scripted_http.h"

#include <algorithm>

namespace sundral {

// Queues each request with its own copy of the scripted answer and delivers it from a later Poll,
// so a script changed afterwards leaves requests already made as they were.
void ScriptedHttp::SetAnswer(std::string url, HttpResult result, int polls) {
    answers_[std::move(url)] = {std::move(result), std::max(1, polls)};
}

HttpFuture ScriptedHttp::Get(std::string_view url) {
    std::string address(url);
    requests_.push_back(address);
    auto it = answers_.find(address);
    const Answer answer = it != answers_.end() ? it->second : Answer{defaultAnswer_, 1};
    auto state = std::make_shared<HttpFuture::State>();
    pending_.push_back({std::move(address), state, answer.result, answer.polls});
    return HttpFuture(state);
}

void ScriptedHttp::Poll() {
    // A held request skips the countdown too, so its remaining polls begin to count only after
    // Release.
    std::erase_if(pending_, [this](Pending& p) {
        if (held_.count(p.url)) return false;
        if (--p.pollsLeft > 0) return false;
        p.state->result = std::move(p.result);
        p.state->ready = true;
        return true;
    });
}

}  // namespace sundral
