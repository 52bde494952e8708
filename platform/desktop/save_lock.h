// One game per saved game: an advisory lock on a file in the data folder, held for the run.
// The lock is the kernel's (flock), so it goes with the process: a game that was killed never
// leaves a lock that blocks the next start.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sundral {

class SaveLock {
public:
    // Takes the lock on `<dataDir>/sundral.lock`, creating the file. Nothing when another
    // process holds it; `error` then says why in one line.
    static std::optional<SaveLock> Acquire(const std::filesystem::path& dataDir, std::string& error);

    SaveLock(SaveLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    SaveLock& operator=(SaveLock&&) = delete;
    SaveLock(const SaveLock&) = delete;
    ~SaveLock();

private:
    explicit SaveLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace sundral
