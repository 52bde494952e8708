// Resolution and creation of the player's data folder.
#include "core/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "core/log.h"

namespace sundral {
namespace {

// Chooses the data folder by a fixed precedence and creates it on request. The ResolveDataDir that
// takes the environment as arguments holds the rule; the shorter one gathers the variables and the
// home folder and passes them on. An empty value counts as unset at each step.
bool IsSet(const char* value) { return value && *value; }

std::string HomeFromPasswordDatabase() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no size, hence the fixed fallback.
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry also yields 0, with `found` left null, so both are tested. pw_dir
    // points into `buffer`; the returned string copies it before the buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        IsSet(found->pw_dir))
        return found->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& commandLine,
                                     std::string_view appFolder, const char* xdgDataHome, const char* home) {
    if (commandLine && !commandLine->empty()) return *commandLine;
    if (IsSet(xdgDataHome) && std::filesystem::path(xdgDataHome).is_absolute())
        return std::filesystem::path(xdgDataHome) / appFolder;
    if (IsSet(home)) return std::filesystem::path(home) / ".local" / "share" / appFolder;
    return std::filesystem::path(appFolder);
}

std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& commandLine,
                                     std::string_view appFolder) {
    const char* home = std::getenv("HOME");
    // Declared outside the branch because `home` may point into it until the return.
    std::string fallbackHome;
    if (!IsSet(home)) {
        fallbackHome = HomeFromPasswordDatabase();
        home = fallbackHome.c_str();
    }
    return ResolveDataDir(commandLine, appFolder, std::getenv("XDG_DATA_HOME"), home);
}

bool CreateDataDir(const std::filesystem::path& dir, Log& log) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // If create_directories failed, its error is kept for the message, as is_directory is then not
    // called.
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        log.Error("DATA: cannot create the data folder " + dir.string() + ": " +
                  (ec ? ec.message() : std::string("not a folder")));
        return false;
    }
    return true;
}

}  // namespace sundral
