// The program's side of replays (core/replay.h): the store's files a record carries, reading a
// record from disk, the temporary data folder a replay plays in, and this build's id.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/replay.h"

namespace sundral {

// "0.1.0 <commit> <compiler>-<version> <build type>"
std::string ReplayBuildId();

// The store's files in a data folder as they are now (the preference database with its WAL, the
// player's settings file), by name; files that do not exist are left out.
std::vector<std::pair<std::string, std::string>> SnapshotStoreFiles(const std::filesystem::path& dataDir);

// The record in a file; nullopt and `error` ("FILE:LINE: message") when it cannot be read.
std::optional<ReplayRecord> LoadReplayFile(const std::filesystem::path& file, std::string& error);

// A fresh folder below the system's temporary folder holding the record's store files; removed
// with this object. Only the names SnapshotStoreFiles writes are taken from a record.
class ReplayFolder {
public:
    static std::optional<ReplayFolder> Make(const ReplayRecord& record, std::string& error);
    ReplayFolder(ReplayFolder&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
    ReplayFolder& operator=(ReplayFolder&& other) noexcept {
        std::swap(path_, other.path_);
        return *this;
    }
    ReplayFolder(const ReplayFolder&) = delete;
    ~ReplayFolder();
    const std::filesystem::path& path() const { return path_; }

private:
    explicit ReplayFolder(std::filesystem::path path) : path_(std::move(path)) {}
    std::filesystem::path path_;
};

}  // namespace sundral
