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
        const int written = std::fprintf(file_, "%s%.*s\n", prefix, int(text.size()), text.data());
        std::fflush(file_);
        if (written > 0) fileBytes_ += size_t(written);
        if (fileBytes_ >= rotateBytes) Rotate();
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
    filePath_ = path;
    const auto size = std::filesystem::file_size(path, ec);
    fileBytes_ = ec ? 0 : size_t(size);
    return true;
}

// The full file becomes "<name>.1" (replacing the older one) and a new file is begun: the log
// never needs more than twice rotateBytes on disk.
void Log::Rotate() {
    std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    std::filesystem::rename(filePath_, filePath_.string() + ".1", ec);
    file_ = std::fopen(filePath_.c_str(), ec ? "w" : "a");
    fileBytes_ = 0;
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
