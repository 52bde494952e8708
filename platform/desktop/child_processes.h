// Starting helper programs (xdg-open, notify-send) without a shell: the arguments go to the
// program exactly as given, so no text from outside can become a command. Finished children
// are reaped by ReapFinished, called from the owner's per-frame update.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace sundral {

class Log;

// Starts argv[0] (looked up on PATH) with the rest as its arguments; false when it could not
// be started. Tests put a recorder in its place.
using ProcessLauncher = std::function<bool(const std::vector<std::string>& argv)>;

class ChildProcesses {
public:
    explicit ChildProcesses(Log& log) : log_(log) {}
    ~ChildProcesses() { ReapFinished(); }
    ChildProcesses(const ChildProcesses&) = delete;
    ChildProcesses& operator=(const ChildProcesses&) = delete;

    // stdin comes from /dev/null; false and an error line when the program cannot be started
    bool Spawn(const std::vector<std::string>& argv);
    void ReapFinished();
    size_t RunningCount() const { return running_.size(); }
    // a launcher that spawns through this object
    ProcessLauncher Launcher() {
        return [this](const std::vector<std::string>& argv) { return Spawn(argv); };
    }

private:
    Log& log_;
    std::vector<pid_t> running_;
};

// true when an executable of this name is in one of PATH's folders
bool IsProgramOnPath(std::string_view program);

}  // namespace sundral
