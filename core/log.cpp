// The platform log: keeps recent lines in memory and mirrors them to stderr and a file.
#include "core/log.h"

namespace sundral {

Log::Log() = default;

Log::~Log() {
    if (file_) std::fclose(file_);
}

void Log::Write(LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) ++errors_;
    if (lines_.size() >= kMemoryLines) lines_.pop_front();
    lines_.push_back({level, std::string(text)});
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    if (echo_ && level >= stderrLevel_) std::fprintf(stderr, "%s%.*s\n", prefix, int(text.size()), text.data());
    if (file_) {
        std::fprintf(file_, "%s%.*s\n", prefix, int(text.size()), text.data());
        std::fflush(file_);
    }
}

void Log::ErrorOnce(std::string_view key, std::string_view text) {
    if (onceKeys_.emplace(key).second) Error(text);
}

bool Log::OpenFile(const std::filesystem::path& path) {
    if (file_) std::fclose(file_);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    file_ = std::fopen(path.c_str(), "a");
    if (!file_) {
        Error("LOG: cannot open " + path.string() + " for writing");
        return false;
    }
    return true;
}

bool Log::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

size_t Log::Count(std::string_view fragment) const {
    size_t n = 0;
    for (const auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void Log::Clear() {
    lines_.clear();
    errors_ = 0;
}

}  // namespace sundral
