// sundral-services as a process: where it listens and what it prints first, its quitting when
// the pipe from the game closes, and the game's --local-services child outliving no game, not
// even one killed with SIGKILL.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "fixtures/temp_folder.h"

// Starts the server program and the game as real child processes and checks them only from
// outside: by standard output, log files, exit status and HTTP answers on loopback. Child owns one
// process and both of its pipes. A test first learns the port, from the server's first line or
// from the game's log, then sends requests, then ends the process with a signal or by closing its
// input. What a failed assertion leaves running is killed by Child's destructor, so a test may
// return early at any point.
extern char** environ;

namespace sundral {
namespace {

using namespace std::chrono_literals;

const std::string kDataFile = std::string(SUNDRAL_SOURCE_DIR) + "/assets/services/settings.json";

// A child process with pipes to its standard input and from its standard output; its
// standard error is dropped when `quiet`.
class Child {
public:
    explicit Child(const std::vector<std::string>& argv, bool quiet = false) {
        int in[2], out[2];
        // Close-on-exec matters here: without it the child would inherit a copy of the write end
        // of its own input, and closing toChild in the parent would never give it an end of file.
        EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
        EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // dup2 copies do not carry the close-on-exec flag, so descriptors 0 and 1 are the ends
        // that survive into the new program.
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        if (quiet) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // posix_spawn does not search PATH, so argv[0] has to be the program's path. The pointers
        // in args borrow the strings of argv, which live until the call is over.
        EXPECT_EQ(posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // The parent gives up the child's ends. If it kept out[1] open, a read from fromChild
        // would block after the child's death instead of reporting end of file.
        close(in[0]);
        close(out[1]);
        toChild = in[1];
        fromChild = out[0];
    }
    ~Child() {
        CloseInput();
        if (fromChild >= 0) close(fromChild);
        // Exited sets pid to -1 once the child is reaped, and the check for a positive pid keeps
        // that value away from kill, where -1 means every process this user may signal.
        if (pid > 0 && !Exited(0ms)) {
            kill(pid, SIGKILL);
            Exited(2000ms);
        }
    }
    void CloseInput() {
        if (toChild >= 0) close(toChild);
        toChild = -1;
    }
    // Returns one line without its newline. Bytes read beyond it stay in buffer for the next call:
    // a chunk "a\nb" gives "a" now and keeps "b". A timeout, a closed pipe or a read error gives
    // nullopt, and an unfinished last line is not returned.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = 5000ms) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (true) {
            if (const size_t nl = buffer.find('\n'); nl != std::string::npos) {
                std::string line = buffer.substr(0, nl);
                buffer.erase(0, nl + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd p{fromChild, POLLIN, 0};
            // The time left is rounded down to whole milliseconds, and each round waits only for
            // what remains, so output that trickles in cannot stretch the timeout.
            if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0) return std::nullopt;
            char chunk[512];
            const ssize_t n = read(fromChild, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer.append(chunk, size_t(n));
        }
    }
    // true once the child has ended (and been reaped) within `timeout`
    bool Exited(std::chrono::milliseconds timeout, int* exitStatus = nullptr) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (true) {
            int status = 0;
            // WNOHANG makes waitpid return 0 while the child runs. The deadline is tested after
            // this, so a timeout of 0 ms still checks once.
            if (waitpid(pid, &status, WNOHANG) == pid) {
                // A child ended by a signal has no exit status and is reported as -1, which sets
                // it apart from a clean exit with 0.
                if (exitStatus) *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                pid = -1;
                return true;
            }
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(5ms);
        }
    }

    pid_t pid = -1;
    int toChild = -1;
    int fromChild = -1;
    std::string buffer;
};

// The whole line must have this form; a line ending in ":8080" gives 8080. Anything else gives 0,
// which callers treat as failure.
int PortOf(const std::string& listening) {
    std::smatch m;
    static const std::regex form(R"(^listening on 127\.0\.0\.1:(\d+)$)");
    return std::regex_match(listening, m, form) ? std::stoi(m[1]) : 0;
}

// A process that is gone or only waits to be reaped by someone else.
bool IsGone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    if (!stat) return true;
    std::string all((std::istreambuf_iterator<char>(stat)), {});
    // The state letter follows the command name, which stands in parentheses and may itself hold
    // spaces or parentheses, so the last ')' is the one to search for: in "12 (a) b) Z 1" the
    // letter two places on is Z.
    const size_t close = all.rfind(')');
    return close != std::string::npos && close + 2 < all.size() && (all[close + 2] == 'Z' || all[close + 2] == 'X');
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ServicesProgram, ListensOnLoopbackOnAFreePortAndSaysSoFirst) {
    TempFolder folder;
    Child server({SUNDRAL_SERVICES_PROGRAM, "--port", "0", "--data", kDataFile, "--db", (folder / "b.sqlite").string()});
    const auto first = server.ReadLine();
    ASSERT_TRUE(first);
    const int port = PortOf(*first);
    ASSERT_GT(port, 0) << *first;
    httplib::Client client("127.0.0.1", port);
    auto res = client.Get("/slots/country-code.php");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "ZZ|1");
    const auto logLine = server.ReadLine();
    ASSERT_TRUE(logLine);
    // The first 36 characters end at the opening parenthesis; what follows it is left unchecked.
    EXPECT_EQ(logLine->substr(0, 36), "GET /slots/country-code.php -> 200 (");
    kill(server.pid, SIGTERM);
    int status = -1;
    // Status 0 shows that the server handles SIGTERM and exits by itself, since death by the
    // signal would give -1.
    EXPECT_TRUE(server.Exited(3000ms, &status));
    EXPECT_EQ(status, 0);
}

TEST(ServicesProgram, UnderWatchStdinItTakesBoardsFromItsInputAndQuitsWhenItCloses) {
    TempFolder folder;
    Child server({SUNDRAL_SERVICES_PROGRAM, "--port", "0", "--data", kDataFile, "--db", (folder / "b.sqlite").string(),
                  "--log", (folder / "requests.log").string(), "--watch-stdin"});
    const int port = PortOf(server.ReadLine().value_or(""));
    ASSERT_GT(port, 0);
    const std::string board = "board\tread-code\twrite-code-0f3\n";
    ASSERT_EQ(write(server.toChild, board.data(), board.size()), ssize_t(board.size()));
    httplib::Client client("127.0.0.1", port);
    int status = 0;
    std::string body;
    // The server takes the board line in its own time, so requests sent before that fail. The add
    // is repeated until it succeeds, with at most 200 tries.
    for (int i = 0; i < 200 && status != 200; ++i) {
        if (auto res = client.Get("/write-code-0f3/add-pipe/ann/12")) {
            status = res->status;
            body = res->body;
        }
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(status, 200);
    EXPECT_EQ(body.substr(0, 7), "ann|12|");
    // Still running while the pipe is open, so the exit below can be put down to the closing.
    EXPECT_FALSE(server.Exited(100ms));
    server.CloseInput();
    EXPECT_TRUE(server.Exited(3000ms));
    EXPECT_EQ(ReadFile(folder / "requests.log").find("write-code-0f3"), std::string::npos);
}

TEST(ServicesProgram, ABadDataFileIsOneErrorAndExitStatusTwo) {
    TempFolder folder;
    std::ofstream(folder / "bad.json") << R"({"adSettings": {}, "countryCheck": 5})";
    Child server({SUNDRAL_SERVICES_PROGRAM, "--port", "0", "--data", (folder / "bad.json").string(), "--db",
                  (folder / "b.sqlite").string()});
    int status = -1;
    ASSERT_TRUE(server.Exited(3000ms, &status));
    EXPECT_EQ(status, 2);
}

TEST(LocalServices, TheGamesChildServesItAndEndsWhenTheGameIsKilled) {
    TempFolder folder;
    Child game({SUNDRAL_GAME_PROGRAM, "--headless", "--local-services", "--scene", "Plumtide", "--frames", "100000000",
                "--data-dir", folder.Path().string()},
               /*quiet=*/true);
    // the child's pid and address, from the game's log
    std::smatch m;
    const std::regex started(R"(local services at http://127\.0\.0\.1:(\d+) \(pid (\d+)\))");
    std::string log;
    // The match m points into log, so the port and pid have to be taken from it before log is
    // assigned again further down.
    for (int i = 0; i < 500 && !std::regex_search(log, m, started); ++i) {
        std::this_thread::sleep_for(10ms);
        log = ReadFile(folder / "sundral.log");
    }
    ASSERT_TRUE(std::regex_search(log, m, started)) << log;
    const int port = std::stoi(m[1]);
    const pid_t child = pid_t(std::stoi(m[2]));

    // the game asks for its ad settings there; with no consent panel in "Plumtide" nothing more
    std::string requests;
    for (int i = 0; i < 500 && requests.find("kelmor-ads.php") == std::string::npos; ++i) {
        std::this_thread::sleep_for(10ms);
        requests = ReadFile(folder / "sundral-services.log");
    }
    EXPECT_NE(requests.find("GET /slots/kelmor-ads.php?bundle=com.sundral.slots -> 200"), std::string::npos) << requests;
    httplib::Client client("127.0.0.1", port);
    auto res = client.Get("/slots/country-code.php");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    log = ReadFile(folder / "sundral.log");
    EXPECT_EQ(log.find("HOUSE ADS: banner requested"), std::string::npos);
    EXPECT_EQ(log.find("HOUSE ADS: mediation initialised"), std::string::npos);
    EXPECT_EQ(log.find("reklama inicializacija"), std::string::npos);

    // SIGKILL leaves the game no chance to clean up, so the server has to notice the death by
    // itself.
    kill(game.pid, SIGKILL);
    ASSERT_TRUE(game.Exited(3000ms));
    bool gone = false;
    // The server is the game's child and not this test's, so waitpid cannot be used on it and its
    // state is polled for about 3 seconds.
    for (int i = 0; i < 300 && !gone; ++i) {
        gone = IsGone(child);
        if (!gone) std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(gone) << "the server outlived the game";
    httplib::Client after("127.0.0.1", port);
    after.set_connection_timeout(1);
    EXPECT_FALSE(after.Get("/slots/country-code.php")) << "nothing listens there any more";
}

}  // namespace
}  // namespace sundral
