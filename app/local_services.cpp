// Starting, talking to and ending the local sundral-services child.
#include "app/local_services.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include <fmt/format.h>

#include "core/log.h"
#include "platform/desktop/child_processes.h"
#include "services/service_settings.h"

// Launches the services program with a pipe in each direction and keeps it for as long as the
// LocalServices object lives. Start spawns the child, waits for its first output line to learn the
// address, then sends the board codes down the other pipe, which stays open afterwards as the
// child's sign that the game is still there. The destructor closes that pipe and waits, turning to
// signals only if the child lingers. The steps in Start depend on this order, since the object
// must own the child before anything later can fail.
extern char** environ;

namespace sundral {

namespace {

constexpr std::string_view kListening = "listening on ";
constexpr std::string_view kProgramName = "sundral-services";

// write may take only part of the text: if 25 of 40 bytes go out, the loop goes round again with
// the remaining 15. An interrupted call is repeated.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(size_t(n));
    }
    return true;
}

// The child's first line, or nullopt when it did not come in time (or the child ended).
std::optional<std::string> ReadFirstLine(int fd, std::chrono::milliseconds timeout) {
    // One deadline for the whole line, so output arriving in small pieces cannot stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string line;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The cast drops fractions, so less than a millisecond left counts as time up. It also
        // keeps a negative value from poll, which would then wait without limit.
        if (left.count() <= 0) return std::nullopt;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, int(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes means the child's output was closed, normally because it ended.
        if (n <= 0) return std::nullopt;
        line.append(buffer, size_t(n));
        if (const size_t end = line.find('\n'); end != std::string::npos) return line.substr(0, end);
        // Bounds what is kept from a program that never sends a line break.
        if (line.size() > 4096) return std::nullopt;
    }
}

// The board message separates its fields with tabs and ends with a line break, so a code holding
// either would be split in the wrong place.
bool HasTabOrLineBreak(std::string_view s) { return s.find_first_of("\t\r\n") != std::string_view::npos; }

// Waits up to `timeout` for the child to end; true once it has been reaped.
bool WaitForExit(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        // ECHILD means there is no such child left to wait for, which counts as ended. The
        // deadline is tested after this, so even a zero timeout looks once.
        if (r == pid || (r < 0 && errno == ECHILD)) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

std::unique_ptr<LocalServices> LocalServices::Start(const LocalServicesOptions& options,
                                                    const ServiceSettings& settings, Log& log) {
    if (HasTabOrLineBreak(settings.leaderboardPublicCode) || HasTabOrLineBreak(settings.leaderboardPrivateCode)) {
        log.Error("SERVICES: the board codes hold a tab or line break; the local services cannot take them");
        return nullptr;
    }
    int toChild[2], fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0) {
        log.Error(std::string("SERVICES: cannot make a pipe: ") + std::strerror(errno));
        return nullptr;
    }
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        log.Error(std::string("SERVICES: cannot make a pipe: ") + std::strerror(errno));
        close(toChild[0]);
        close(toChild[1]);
        return nullptr;
    }

    std::error_code ec;
    std::filesystem::create_directories(options.database.parent_path(), ec);
    // Port 0 lets the system pick a free port, which is why the address has to be read back from
    // the child.
    const std::vector<std::string> argv{options.program.string(), "--bind", "127.0.0.1", "--port", "0",
                                        "--data", options.dataFile.string(), "--db", options.database.string(),
                                        "--log", options.logFile.string(), "--watch-stdin"};
    std::vector<char*> args;
    // These pointers lead into argv's strings, so argv must stay unchanged until the spawn; the
    // null pointer ends the list.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // the child's standard input is the pipe from the game, its standard output the pipe back;
    // the game's ends are close-on-exec, so no other child of the game holds them open
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates made by dup2 are not close-on-exec, so the child keeps its standard input and
    // output while the original pipe ends close.
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    // With the game's copy of this end still open, a child that died early would not show as end
    // of file, and the read would last until the timeout.
    close(fromChild[1]);
    if (rc != 0) {
        // posix_spawnp returns the error number itself, so rc is used here and not errno.
        log.Error(fmt::format("SERVICES: cannot start {}: {}", options.program.string(), std::strerror(rc)));
        close(toChild[1]);
        close(fromChild[0]);
        return nullptr;
    }
    // from here the object owns the child: a failure below ends it
    std::unique_ptr<LocalServices> local(new LocalServices(pid, toChild[1], ""));

    const auto line = ReadFirstLine(fromChild[0], options.startTimeout);
    close(fromChild[0]);
    if (!line || line->rfind(kListening, 0) != 0) {
        log.Error(fmt::format("SERVICES: {} did not start (see {})", kProgramName, options.logFile.string()));
        return nullptr;
    }
    local->baseUrl_ = "http://" + line->substr(kListening.size());
    const std::string board =
        fmt::format("board\t{}\t{}\n", settings.leaderboardPublicCode, settings.leaderboardPrivateCode);
    if (!WriteAll(local->pipeToChild_, board)) {
        log.Error("SERVICES: cannot hand the board to the local services");
        return nullptr;
    }
    log.Info(fmt::format("SERVICES: local services at {} (pid {}), log {}", local->baseUrl_, pid,
                         options.logFile.string()));
    return local;
}

LocalServices::~LocalServices() {
    // Closing comes first, as it asks the child to quit by itself. The waits add up to about four
    // seconds at worst: two after closing, one after SIGTERM, one after SIGKILL. Each wait also
    // reaps the child, so no zombie is left.
    close(pipeToChild_);
    if (!WaitForExit(pid_, std::chrono::milliseconds(2000))) {
        kill(pid_, SIGTERM);
        if (!WaitForExit(pid_, std::chrono::milliseconds(1000))) {
            kill(pid_, SIGKILL);
            WaitForExit(pid_, std::chrono::milliseconds(1000));
        }
    }
}

std::vector<std::string> LocalServices::SettingOverrides() const {
    return {"settingsServerUrl=" + baseUrl_, "leaderboardUrl=" + baseUrl_ + "/"};
}

std::optional<std::filesystem::path> FindServicesProgram(const std::filesystem::path& gameProgram) {
    const auto folder = gameProgram.parent_path();
    // For a game at /b/app/sundral this tries /b/tools/services/sundral-services, then
    // /b/app/sundral-services; the first one that may be executed wins.
    for (const auto& candidate : {folder.parent_path() / "tools" / "services" / kProgramName, folder / kProgramName}) {
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    // posix_spawnp looks a bare name up on PATH
    if (IsProgramOnPath(kProgramName)) return std::filesystem::path(kProgramName);
    return std::nullopt;
}

}  // namespace sundral
