// sundral-services: the reference settings server and leaderboard web service.
//
//   sundral-services [--bind 127.0.0.1] [--port 8470] [--data FILE] [--db FILE] [--log FILE]
//                    [--watch-stdin]
//
// The first line on standard output is "listening on ADDRESS:PORT" (with --port 0 the port is a
// free one). Request lines follow there, or in --log FILE. With --watch-stdin it reads lines
// "board<TAB>public code<TAB>private code" from standard input and quits when standard input
// closes: the game starts it that way (sundral --local-services), so it ends with the game even
// when the game is killed. Board codes never come from the command line, where any user of the
// machine could read them in the process list.
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>

#include "tools/cli/gnu_cli.h"
#include "core/data_dir.h"
#include "tools/services/services_server.h"

namespace {

using namespace sundral;
using namespace sundral::services;

constexpr int kDefaultPort = 8470;

constexpr sundral::cli::Program kProgram{
    .name = "sundral-services",
    .summary = "The reference settings server and leaderboard web service of Sundral Slots, over HTTP.",
};

// The data file: an installed program's own (its prefix's share/sundral-slots), else that of the
// source tree it was built from.
std::filesystem::path DefaultDataFile() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (!ec) {
        const auto installed = exe.parent_path().parent_path() / "share/sundral-slots/assets/services/settings.json";
        if (std::filesystem::is_regular_file(installed, ec)) return installed;
    }
    return std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets/services/settings.json";
}

// Reads board lines until standard input closes.
void WatchStdin(ServicesServer& server) {
    std::string line;
    while (std::getline(std::cin, line)) {
        const size_t tab1 = line.find('\t');
        const size_t tab2 = tab1 == std::string::npos ? std::string::npos : line.find('\t', tab1 + 1);
        if (line.substr(0, tab1) != "board" || tab2 == std::string::npos) {
            std::fprintf(stderr, "sundral-services: a line on standard input is not a board line; ignored\n");
            continue;
        }
        BoardCodes board{line.substr(tab1 + 1, tab2 - tab1 - 1), line.substr(tab2 + 1)};
        if (auto wrong = server.AddBoard(std::move(board)))
            std::fprintf(stderr, "sundral-services: board refused: %s\n", wrong->c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app;
    sundral::cli::Prepare(app);
    std::string bind = "127.0.0.1";
    int port = kDefaultPort;
    std::optional<std::filesystem::path> dataFile;
    std::optional<std::filesystem::path> database;
    std::optional<std::filesystem::path> logFile;
    bool watchStdin = false;
    app.add_option("--bind", bind, "address to listen on")->capture_default_str()->type_name("ADDRESS");
    app.add_option("--port", port, "port to listen on; 0 takes a free one")
        ->capture_default_str()
        ->check(CLI::Range(0, 65535))
        ->type_name("PORT");
    app.add_option("--data", dataFile, "the answers and boards (default: assets/services/settings.json)")->type_name("FILE");
    app.add_option("--db", database, "the leaderboard database (default: the service's data folder)")->type_name("FILE");
    app.add_option("--log", logFile, "append the request lines to this file instead of standard output")->type_name("FILE");
    app.add_flag("--watch-stdin", watchStdin, "read board lines from standard input; quit when it closes");
    if (auto rc = sundral::cli::Parse(app, kProgram, argc, argv)) return *rc;

    if (!dataFile) dataFile = DefaultDataFile();
    std::string error;
    auto data = LoadServicesData(*dataFile, error);
    if (!data) {
        std::fprintf(stderr, "sundral-services: %s\n", error.c_str());
        return 2;
    }
    if (!database) database = ResolveDataDir(std::nullopt, "sundral-services") / "leaderboard.sqlite";

    std::FILE* logOut = stdout;
    if (logFile && !(logOut = std::fopen(logFile->c_str(), "a"))) {
        std::fprintf(stderr, "sundral-services: cannot open the log file %s\n", logFile->c_str());
        return 2;
    }

    // SIGINT and SIGTERM are taken by one thread below; the server's threads never see them
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    ServicesServerOptions options{.bind = bind, .port = port, .data = std::move(*data), .database = *database,
                                  .log = [logOut](const std::string& line) {
                                      std::fprintf(logOut, "%s\n", line.c_str());
                                      std::fflush(logOut);
                                  }};
    auto server = ServicesServer::Start(std::move(options), error);
    if (!server) {
        std::fprintf(stderr, "sundral-services: %s\n", error.c_str());
        return 1;
    }
    std::printf("listening on %s\n", server->Address().c_str());
    std::fflush(stdout);

    std::mutex stopMutex;
    std::condition_variable stopped;
    bool stop = false;
    auto requestStop = [&] {
        std::lock_guard lock(stopMutex);
        stop = true;
        stopped.notify_all();
    };
    std::thread signals([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        requestStop();
    });
    signals.detach();
    if (watchStdin) {
        std::thread watcher([&] {
            WatchStdin(*server);
            requestStop();
        });
        watcher.detach();
    }
    {
        std::unique_lock lock(stopMutex);
        stopped.wait(lock, [&] { return stop; });
    }
    server->Stop();
    if (logOut != stdout) std::fclose(logOut);
    // the watcher and signal threads may still block in their reads; the process ends them
    std::fflush(stdout);
    std::_Exit(0);
}
