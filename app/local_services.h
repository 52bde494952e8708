// `sundral --local-services`: the game starts sundral-services as its child on a free loopback
// port and points both service addresses at it. The child reads the game's board codes from a
// pipe (never from its command line, which every user can read) and quits when that pipe
// closes, so it ends with the game however the game ends, a SIGKILL included.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sundral {

class Log;
struct ServiceSettings;

// sundral-services' data file (its answers and boards), an asset path
inline constexpr std::string_view kLocalServicesDataFile = "services/settings.json";

struct LocalServicesOptions {
    // the sundral-services program
    std::filesystem::path program;
    // its data file (assets/services/settings.json)
    std::filesystem::path dataFile;
    // the leaderboard database and the request log, in the player's data folder
    std::filesystem::path database;
    std::filesystem::path logFile;
    // how long the child may take to say where it listens
    std::chrono::milliseconds startTimeout{5000};
};

class LocalServices {
public:
    // The child listening, or nullptr after an error line in the log. The settings' board is
    // handed to it.
    static std::unique_ptr<LocalServices> Start(const LocalServicesOptions& options, const ServiceSettings& settings,
                                                Log& log);
    // Closes the pipe (the child quits), waits for it a moment, then ends it.
    ~LocalServices();
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    // "http://127.0.0.1:PORT"
    const std::string& BaseUrl() const { return baseUrl_; }
    pid_t Pid() const { return pid_; }
    // "key=value" overrides that point the settings server and the leaderboard at the child
    std::vector<std::string> SettingOverrides() const;

private:
    LocalServices(pid_t pid, int pipeToChild, std::string baseUrl)
        : pid_(pid), pipeToChild_(pipeToChild), baseUrl_(std::move(baseUrl)) {}
    pid_t pid_;
    int pipeToChild_;
    std::string baseUrl_;
};

// The sundral-services program beside the game: in the build tree (../tools/services/), in the
// game's own folder, or on PATH.
std::optional<std::filesystem::path> FindServicesProgram(const std::filesystem::path& gameProgram);

}  // namespace sundral
