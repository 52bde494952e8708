// sundral-services as a library: the settings server (ad settings, country check) and the
// leaderboard web service on one cpp-httplib server, so the game's network features meet a real
// HTTP peer. The program (main.cpp) and the tests, which run it in-process on a free loopback
// port, both start it through here.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "tools/services/services_data.h"

namespace sundral::services {

struct ServicesServerOptions {
    // the address to listen on; loopback unless asked otherwise
    std::string bind = "127.0.0.1";
    // 0: a free port
    int port = 0;
    ServicesData data;
    // the leaderboard database file
    std::filesystem::path database;
    // one line per request, and the server's own notes; called from the server's threads, one
    // call at a time. A board's private code never appears in a line.
    std::function<void(const std::string&)> log;
    // the current time in milliseconds since 1970, for the entries' times (tests set it)
    std::function<int64_t()> now;
};

class ServicesServer {
public:
    // The server listening on its address, or nullptr with `error` set.
    static std::unique_ptr<ServicesServer> Start(ServicesServerOptions options, std::string& error);
    ~ServicesServer();
    ServicesServer(const ServicesServer&) = delete;
    ServicesServer& operator=(const ServicesServer&) = delete;

    // Stops listening and waits for the requests being served.
    void Stop();
    int Port() const;
    // "127.0.0.1:PORT"
    std::string Address() const;
    // "http://127.0.0.1:PORT" + path
    std::string Url(std::string_view path) const;

    // Adds a board (the game hands its board over this way); an error text when it is refused.
    std::optional<std::string> AddBoard(BoardCodes board);
    // Replaces the answers and the routes' behaviour; the boards stay.
    void SetAnswers(const ServicesData& data);

private:
    class Impl;
    explicit ServicesServer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace sundral::services
