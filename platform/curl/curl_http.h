// HTTP GET on libcurl's multi interface: Get starts a transfer, Poll (once per frame) moves all
// transfers on without blocking and completes the futures of finished ones.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <unordered_map>

#include "core/http.h"

using CURLM = void;
using CURL = void;

namespace sundral {

class Log;

struct CurlHttpOptions {
    // a request that has not finished after this long fails with a timeout error
    std::chrono::milliseconds timeout{10'000};
    // a larger body fails the request (the game's answers are a few hundred bytes)
    size_t maxBodyBytes = 1024 * 1024;
};

class CurlHttp final : public Http {
public:
    explicit CurlHttp(Log& log, CurlHttpOptions options = {});
    // Requests still running fail with "HTTP: client shut down".
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    // Only http and https addresses are fetched; anything else fails at once.
    HttpFuture Get(std::string_view url) override;
    void Poll() override;

    // applies to requests started afterwards
    void SetTimeout(std::chrono::milliseconds timeout) { options_.timeout = timeout; }
    size_t RunningCount() const { return transfers_.size(); }

private:
    struct Transfer;
    void Finish(Transfer& transfer, int curlCode);

    Log& log_;
    CurlHttpOptions options_;
    CURLM* multi_ = nullptr;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace sundral
