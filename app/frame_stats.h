// --frame-stats FILE: one CSV line per frame with the microseconds of each phase of the frame
// (core/engine.h's FrameProfile) and the scene it began in, then, as '#' lines at the end, the
// milliseconds from the program's start to its first presented frame and the peak resident
// memory of the run. scripts/bench reads these files; a person can too.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace sundral {

class Log;
struct FrameProfile;

class FrameStatsFile {
public:
    // Creates (or empties) the file and writes its header; nothing (logged) when it cannot.
    static std::optional<FrameStatsFile> Open(const std::filesystem::path& file, Log& log);

    void Add(std::string_view scene, const FrameProfile& frame);
    void FirstFramePresented(double millisecondsAfterStart) { firstFrameMs_ = millisecondsAfterStart; }
    // Writes the closing lines and closes the file; false (logged) when anything failed to write.
    bool Finish(Log& log);

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    FrameStatsFile(std::filesystem::path path, std::FILE* file) : path_(std::move(path)), file_(file) {}

    std::filesystem::path path_;
    std::unique_ptr<std::FILE, Closer> file_;
    uint64_t frames_ = 0;
    std::optional<double> firstFrameMs_;
};

}  // namespace sundral
