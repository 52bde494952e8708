// libcurl multi transfers behind the game's HTTP client. Failures are logged with the host only:
// request paths can carry the leaderboard's write code.
#include "platform/curl/curl_http.h"

#include <curl/curl.h>

#include <cctype>
#include <mutex>

#include <fmt/format.h>

#include "core/log.h"

namespace sundral {
namespace {

// Runs HTTP GETs without blocking the frame: a request becomes a curl easy handle attached to one
// shared multi handle, with its buffers kept in a Transfer owned by the map. The caller holds a
// future sharing that Transfer's state, which is filled in when polling sees the transfer finish
// or when the client is destroyed. Requests that cannot start return an already completed future
// instead. A caller must keep polling until its future is ready. curl's global set-up runs once
// per process, however many clients exist.
void GlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHttpUrl(std::string_view url) {
    auto startsWith = [url](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

// "host" or "host:port" of the address, for log lines
std::string HostOf(const std::string& url) {
    std::string host = "?";
    if (CURLU* u = curl_url()) {
        if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
            char* part = nullptr;
            if (curl_url_get(u, CURLUPART_HOST, &part, 0) == CURLUE_OK && part) host = part;
            curl_free(part);
            part = nullptr;
            // curl reports a port here only when the address spells one out, so other hosts are
            // logged bare.
            if (curl_url_get(u, CURLUPART_PORT, &part, 0) == CURLUE_OK && part) host += std::string(":") + part;
            curl_free(part);
        }
        curl_url_cleanup(u);
    }
    return host;
}

}  // namespace

// Lives on the heap because curl keeps raw pointers to the object and its error buffer; its
// address must not change until the easy handle is cleaned up.
struct CurlHttp::Transfer {
    CURL* easy = nullptr;
    std::string url;
    std::shared_ptr<HttpFuture::State> state = std::make_shared<HttpFuture::State>();
    std::string body;
    size_t maxBody = 0;
    long timeoutMs = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    static size_t OnData(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // A body of exactly maxBody bytes is accepted: with a limit of 10, chunks of 6 and 4 pass,
        // while 6 and 5 fail before the second is stored.
        if (self->body.size() + bytes > self->maxBody) {
            self->tooLarge = true;
            return 0;  // makes curl stop with a write error
        }
        self->body.append(data, bytes);
        return bytes;
    }
};

CurlHttp::CurlHttp(Log& log, CurlHttpOptions options) : log_(log), options_(options) {
    GlobalInitOnce();
    multi_ = curl_multi_init();
    if (!multi_) log_.Error("HTTP: cannot start the HTTP client");
}

CurlHttp::~CurlHttp() {
    for (auto& [easy, transfer] : transfers_) {
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
        // Futures share this state, so one still held by a caller ends with an error instead of
        // waiting forever.
        transfer->state->result = {{}, "HTTP: client shut down"};
        transfer->state->ready = true;
    }
    transfers_.clear();
    if (multi_) curl_multi_cleanup(multi_);
}

HttpFuture CurlHttp::Get(std::string_view url) {
    if (!IsHttpUrl(url)) {
        log_.Warning("HTTP: only http and https addresses are fetched");
        return HttpFuture::Completed({{}, "HTTP: not an http or https address"});
    }
    CURL* easy = multi_ ? curl_easy_init() : nullptr;
    if (!easy) return HttpFuture::Completed({{}, "HTTP: cannot start the request"});

    auto transfer = std::make_unique<Transfer>();
    transfer->easy = easy;
    transfer->url = std::string(url);
    transfer->maxBody = options_.maxBodyBytes;
    transfer->timeoutMs = long(options_.timeout.count());
    const long timeoutMs = transfer->timeoutMs;

    curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // IsHttpUrl sees only the first address; this holds redirects to the same two schemes.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // timeouts without SIGALRM: the game's threads must not get signals from here
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "SundralSlots/" SUNDRAL_VERSION);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        return HttpFuture::Completed({{}, "HTTP: cannot start the request"});
    }
    HttpFuture future(transfer->state);
    transfers_.emplace(easy, std::move(transfer));
    return future;
}

void CurlHttp::Poll() {
    if (!multi_ || transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = transfers_.find(msg->easy_handle);
        if (it == transfers_.end()) continue;
        // Taken out of the map but kept alive to the end of this pass, since Finish and the
        // handle's clean-up still need it.
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        transfers_.erase(it);
        // Runs before the removal, which invalidates msg, and before the clean-up, because Finish
        // still queries the easy handle.
        Finish(*transfer, msg->data.result);
        curl_multi_remove_handle(multi_, transfer->easy);
        curl_easy_cleanup(transfer->easy);
    }
}

void CurlHttp::Finish(Transfer& t, int curlCode) {
    HttpResult result;
    const auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        // The body is handed over even for a status such as 404, next to the error.
        result.text = std::move(t.body);
        if (status < 200 || status > 299) result.error = fmt::format("HTTP status {}", status);
    } else if (t.tooLarge) {
        // Tested before the other codes, as curl itself would only report a write error here.
        result.error = fmt::format("HTTP: answer larger than {} bytes", t.maxBody);
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        result.error = fmt::format("HTTP: timed out after {} ms", t.timeoutMs);
    } else {
        result.error = std::string("HTTP: ") + (t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code));
    }
    if (result.Failed()) log_.Warning("HTTP: request to " + HostOf(t.url) + " failed: " + result.error);
    t.state->result = std::move(result);
    // Set last, so a ready state already holds its result.
    t.state->ready = true;
}

}  // namespace sundral
