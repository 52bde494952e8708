/*
 * Moves a store's files between a data folder, a record and a temporary folder. SnapshotStoreFiles
 * reads them into name and bytes pairs. LoadReplayFile goes the other way: it reads and parses a
 * record, then checks the names of its files. ReplayFolder::Make writes the files of such a record
 * to a new folder and relies on that name check, since it joins each name to its path as it
 * stands. Loading and making report failure as nullopt with the reason in `error`.
 */
#include "app/replay_files.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>

#include "core/data_dir.h"

namespace sundral {

namespace {

// the files of a store; a record's other names are refused, so a record never writes elsewhere
constexpr std::string_view kStoreFiles[] = {"prefs.sqlite", "prefs.sqlite-wal", "services.json"};
// Only the first and last names are pinned to the shared constants. The middle one has to stay the
// database name plus "-wal", which is where SQLite keeps its write-ahead log.
static_assert(kStoreFiles[0] == kPrefsFileName && kStoreFiles[2] == kServicesFileName);

// The size is checked before anything is read, so an oversized file costs no memory; a file of
// exactly `limit` bytes still passes. A missing file fails through `ec`, while an empty one gives
// an empty string, not nullopt.
std::optional<std::string> ReadWhole(const std::filesystem::path& file, uint64_t limit) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > limit) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

std::string ReplayBuildId() { return SUNDRAL_BUILD_ID; }

std::vector<std::pair<std::string, std::string>> SnapshotStoreFiles(const std::filesystem::path& dataDir) {
    std::vector<std::pair<std::string, std::string>> out;
    // An unreadable or oversized file is skipped just like a missing one. The pairs keep the order
    // of kStoreFiles.
    for (std::string_view name : kStoreFiles)
        if (auto bytes = ReadWhole(dataDir / name, kReplayMaxFileBytes)) out.emplace_back(name, std::move(*bytes));
    return out;
}

std::optional<ReplayRecord> LoadReplayFile(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file.string() + ": no such record (not a regular file)";
        return std::nullopt;
    }
    const auto text = ReadWhole(file, kReplayMaxFileBytes);
    if (!text) {
        // The shift by 20 turns bytes into MiB.
        error = file.string() + ": cannot be read, or is larger than " + std::to_string(kReplayMaxFileBytes >> 20) + " MiB";
        return std::nullopt;
    }
    auto read = ParseReplay(*text);
    if (auto* problem = std::get_if<ReplayError>(&read)) {
        error = file.string() + (problem->line ? ":" + std::to_string(problem->line) : "") + ": " + problem->message;
        return std::nullopt;
    }
    auto& record = std::get<ReplayRecord>(read);
    for (const auto& [name, bytes] : record.files) {
        bool known = false;
        for (std::string_view allowed : kStoreFiles) known = known || name == allowed;
        if (!known) {
            error = file.string() + ": the record carries a file named \"" + EscapeReplayText(name).substr(1) +
                    "\", which is not one of the store's";
            return std::nullopt;
        }
    }
    // `record` is a reference into `read`, so without the move the file contents would be copied.
    return std::move(record);
}

std::optional<ReplayFolder> ReplayFolder::Make(const ReplayRecord& record, std::string& error) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "sundral-replay-XXXXXX").string();
    // mkdtemp creates the folder and overwrites the X's in place, so `pattern` holds the real path
    // afterwards.
    if (ec || !mkdtemp(pattern.data())) {
        error = "cannot make a temporary folder for the replay";
        return std::nullopt;
    }
    // From here the object owns the folder, so a failed write below also removes what was already
    // written.
    ReplayFolder folder{std::filesystem::path(pattern)};
    for (const auto& [name, bytes] : record.files) {
        std::ofstream out(folder.path() / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) {
            error = "cannot write " + (folder.path() / name).string();
            return std::nullopt;
        }
    }
    return folder;
}

ReplayFolder::~ReplayFolder() {
    // An empty path marks a folder that was moved from, such as the local in Make once it has been
    // returned.
    if (path_.empty()) return;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace sundral
