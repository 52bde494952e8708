// --frame-stats FILE: one CSV line per frame with the microseconds of each phase of the frame
// (core/engine.h's FrameProfile) and the scene it began in, then, as '#' lines at the end, the
// milliseconds from main() to the first presented frame, the moment of that frame on the steady
// clock (CLOCK_MONOTONIC, seconds: a launcher reading the same clock before it started the program
// gets the whole wait, loading the program included) and the peak resident memory of the run.
// scripts/bench reads these files; a person can too.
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
    // Called as the first frame has been presented.
    void FirstFramePresented(double millisecondsAfterStart);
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
    double firstFrameSteadySeconds_ = 0;
};

}  // namespace sundral
