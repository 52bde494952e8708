// Where a program's files live (preference database, settings, log): the folder given on the
// command line, else $XDG_DATA_HOME/<app folder>, else ~/.local/share/<app folder>.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace sundral {

class Log;

inline constexpr std::string_view kPrefsFileName = "prefs.sqlite";
inline constexpr std::string_view kServicesFileName = "services.json";

// The rule itself, with the environment passed in (empty or null for unset). A relative
// XDG_DATA_HOME is ignored, as the XDG base-directory rules say; without any home the folder
// is `appFolder` below the working directory.
std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& commandLine,
                                     std::string_view appFolder, const char* xdgDataHome, const char* home);
// The same with this process's environment (and the password database when HOME is unset).
std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& commandLine,
                                     std::string_view appFolder);

// Creates the folder and its parents; false and an error line when that fails.
bool CreateDataDir(const std::filesystem::path& dir, Log& log);

}  // namespace sundral
