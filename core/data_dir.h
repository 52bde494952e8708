// Where the player's files live (preference database, services.json, log):
// --data-dir when given, else $XDG_DATA_HOME/sundral-slots, else ~/.local/share/sundral-slots.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace sundral {

class Log;

inline constexpr std::string_view kAppFolderName = "sundral-slots";
inline constexpr std::string_view kPrefsFileName = "prefs.sqlite";
inline constexpr std::string_view kServicesFileName = "services.json";

// The rule itself, with the environment passed in (empty or null for unset). A relative
// XDG_DATA_HOME is ignored, as the XDG base-directory rules say; without any home the folder
// is "sundral-slots" below the working directory.
std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& commandLine,
                                     const char* xdgDataHome, const char* home);
// The same with this process's environment (and the password database when HOME is unset).
std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& commandLine);

// Creates the folder and its parents; false and an error line when that fails.
bool CreateDataDir(const std::filesystem::path& dir, Log& log);

}  // namespace sundral
