// Real storage faults for tests of the preference store and the profile: a child process that
// runs as an unprivileged user (so file permissions hold even for root), and a small private
// tmpfs that a test fills up. The child's exit status is its verdict.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace sundral::test {

// exit status of a child that could not set its fault up (the test is skipped then)
inline constexpr int kCannotSetUp = 77;

// Runs `body` in a forked child and returns its exit status (128 + signal when it was killed).
inline int InChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        int rc = 1;
        try {
            rc = body();
        } catch (...) {
            rc = 2;
        }
        std::fflush(nullptr);
        _exit(rc);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return kCannotSetUp;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

// In a child: drops root for "nobody" (65534), so that modes such as 0444 are obeyed.
inline bool BecomeUnprivileged() {
    if (geteuid() != 0) return true;
    return setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0 && geteuid() != 0;
}

// In a child: a tmpfs of `bytes` on `dir`, seen by this process alone (its own mount namespace).
inline bool MountSmallTmpfs(const std::filesystem::path& dir, size_t bytes) {
    if (unshare(CLONE_NEWNS) != 0) return false;
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    const std::string options = "size=" + std::to_string(bytes);
    return mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// Writes `file` until its file system is full; true when it is.
inline bool FillDisk(const std::filesystem::path& file) {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    char block[4096] = {};
    while (write(fd, block, sizeof block) > 0) {
    }
    // the last few bytes of a partly filled page
    while (write(fd, block, 1) > 0) {
    }
    close(fd);
    return true;
}

}  // namespace sundral::test
