// posix_spawnp of helper programs and the reaping of finished ones.
#include "platform/desktop/child_processes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/log.h"

// Starts helper programs, keeps their process ids and drops each id once its process has ended, so
// finished children do not pile up while reaping is called regularly. A separate PATH lookup tells
// whether a program can be found, without starting it. The environment declared here is passed on
// to the children.
extern char** environ;

namespace sundral {

bool ChildProcesses::Spawn(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // Only pointers are copied: argv owns the text and must outlive the spawn call, which does not
    // modify it.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (rc != 0) {
        log_.Error("DEVICE: cannot start " + argv[0] + ": " + std::strerror(rc));
        return false;
    }
    running_.push_back(pid);
    return true;
}

void ChildProcesses::ReapFinished() {
    std::erase_if(running_, [](pid_t pid) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        // A result of 0 means still running and keeps the id; ECHILD means there is nothing left
        // to wait for.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

bool IsProgramOnPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    if (!path || program.empty() || program.find('/') != std::string_view::npos) return false;
    std::string_view rest(path);
    while (true) {
        const size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        if (!dir.empty()) {
            const std::string candidate = std::string(dir) + "/" + std::string(program);
            // Directories can carry the execute bit too, so they are ruled out separately.
            if (access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate)) return true;
        }
        if (colon == std::string_view::npos) return false;
        rest.remove_prefix(colon + 1);
    }
}

}  // namespace sundral
