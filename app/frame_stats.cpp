// The frame-stats file's lines; see frame_stats.h.
#include "app/frame_stats.h"

#include <sys/resource.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "core/engine.h"
#include "core/log.h"

namespace sundral {

namespace {
// Scene names are ours (no comma, quote or line break), so a name is written as it is.
constexpr const char* kHeader =
    "frame,scene,input,physics,update,sequences,late_update,scene_load,destroy,gui,render,present,total\n";

// Peak resident memory of this process so far, in KiB (Linux reports ru_maxrss in KiB).
long PeakResidentKiB() {
    rusage usage{};
    return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : -1;
}
}  // namespace

std::optional<FrameStatsFile> FrameStatsFile::Open(const std::filesystem::path& file, Log& log) {
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (!f) {
        log.Error("STATS: cannot write " + file.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::fputs(kHeader, f);
    return FrameStatsFile(file, f);
}

void FrameStatsFile::Add(std::string_view scene, const FrameProfile& p) {
    std::fprintf(file_.get(), "%llu,%.*s,%.1f,%.1f,%.1f,%.1f,%.1f,%.1f,%.1f,%.1f,%.1f,%.1f,%.1f\n",
                 static_cast<unsigned long long>(frames_++), int(scene.size()), scene.data(), p.events, p.physics,
                 p.update, p.sequences, p.lateUpdate, p.sceneLoad, p.destroy, p.gui, p.render, p.present, p.total);
}

void FrameStatsFile::FirstFramePresented(double millisecondsAfterStart) {
    firstFrameMs_ = millisecondsAfterStart;
    firstFrameSteadySeconds_ =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool FrameStatsFile::Finish(Log& log) {
    std::FILE* f = file_.get();
    if (firstFrameMs_) {
        std::fprintf(f, "# first_frame_presented_ms %.1f\n", *firstFrameMs_);
        std::fprintf(f, "# first_frame_presented_steady_s %.6f\n", firstFrameSteadySeconds_);
    }
    std::fprintf(f, "# peak_resident_kib %ld\n", PeakResidentKiB());
    const bool written = std::ferror(f) == 0 && std::fflush(f) == 0;
    file_.reset();
    if (!written) log.Error("STATS: writing " + path_.string() + " failed");
    return written;
}

}  // namespace sundral
