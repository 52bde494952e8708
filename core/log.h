// The platform log: short plain lines to stderr and to a file in the data folder, which is
// rotated at a size (one old file kept).
// Tests read the lines back; the game never shows them to the player.
#pragma once

#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace sundral {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    // Writes the line only the first time this key is seen (unknown call names and the like).
    void ErrorOnce(std::string_view key, std::string_view text);

    // Appends every further line to this file; false (and an error line) when it cannot be opened.
    bool OpenFile(const std::filesystem::path& path);
    void SetEchoToStderr(bool echo) { echo_ = echo; }
    // Lines below this level go to memory and the file only (the program keeps its console quiet).
    void SetStderrLevel(LogLevel level) { stderrLevel_ = level; }

    // The newest lines kept in memory (at most kMemoryLines), oldest first.
    const std::deque<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    size_t ErrorCount() const { return errors_; }
    void Clear();

    static constexpr size_t kMemoryLines = 20000;
    // the log file's size at which it is moved to "<name>.1" and begun again
    size_t rotateBytes = 4 << 20;

private:
    void Rotate();
    std::filesystem::path filePath_;
    size_t fileBytes_ = 0;
    std::deque<LogLine> lines_;
    std::unordered_set<std::string> onceKeys_;
    std::FILE* file_ = nullptr;
    bool echo_ = true;
    LogLevel stderrLevel_ = LogLevel::Info;
    size_t errors_ = 0;
};

}  // namespace sundral
