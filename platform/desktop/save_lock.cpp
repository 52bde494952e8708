// The data folder's lock file, taken with flock so that it is released when the process ends.
#include "platform/desktop/save_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sundral {

std::optional<SaveLock> SaveLock::Acquire(const std::filesystem::path& dataDir, std::string& error) {
    const std::filesystem::path file = dataDir / "sundral.lock";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // a folder we cannot write to is reported by the store; the lock is not what stops us
        error = "cannot create " + file.string() + ": " + std::strerror(errno);
        return SaveLock(-1);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        error = why == EWOULDBLOCK ? "the saved game in " + dataDir.string() + " is in use by another running game"
                                   : "cannot lock " + file.string() + ": " + std::strerror(why);
        return std::nullopt;
    }
    return SaveLock(fd);
}

SaveLock::~SaveLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace sundral
