// The set-up shared by the headless screenshot programs: the OUT_DIR [SEED] command line, and a
// fresh run of the scene "Plumtide" on the real SQLite store, drawn by the software renderer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "core/engine.h"
#include "platform/sdl/sdl_surface_backend.h"

namespace sundral::shots {

// One frame of the screenshot programs: they all run at sixty frames a second.
inline constexpr float kStep = 1.0f / 60.0f;

// The OUT_DIR argument, created if missing; prints `usage` and gives nothing when it is absent.
std::optional<std::filesystem::path> OutDir(int argc, char** argv, std::string_view usage);
// The optional SEED argument after OUT_DIR, else `fallback`.
std::uint64_t SeedArg(int argc, char** argv, std::uint64_t fallback);

// Runs `n` frames, drawing only the last.
void Frames(Engine& engine, int n);

// Clicks the shown UI button of that name through the pointer, as a player does (down in one
// frame, up in the next); false when no such button is shown.
bool ClickUi(Engine& engine, std::string_view name);

// An engine in an emptied temporary data folder named `dataFolder`, with the SQLite preference
// store, a 480×800 software backend and the scene "Plumtide" loaded. On destruction the engine
// is shut down and the data folder removed.
class ScreenshotWorld {
public:
    ScreenshotWorld(std::string_view dataFolder, std::uint64_t seed);
    // The same with another scene.
    ScreenshotWorld(std::string_view dataFolder, std::uint64_t seed, std::string_view scene,
                    SceneRegistry::Builder builder);
    ~ScreenshotWorld();
    ScreenshotWorld(const ScreenshotWorld&) = delete;
    ScreenshotWorld& operator=(const ScreenshotWorld&) = delete;

    // Whether the backend was made and the scene loaded.
    bool ok() const { return loaded_; }
    Engine& engine() { return engine_; }
    // Saves the last drawn frame as a PNG file.
    bool Save(const std::filesystem::path& file);

private:
    // Empties the folder on creation and removes it once everything after it is gone.
    struct DataFolder {
        explicit DataFolder(std::filesystem::path dir);
        ~DataFolder();
        DataFolder(const DataFolder&) = delete;
        DataFolder& operator=(const DataFolder&) = delete;
        std::filesystem::path path;
    };

    DataFolder data_;
    Engine engine_;
    std::shared_ptr<SdlSurfaceBackend> backend_;
    bool loaded_ = false;
};

}  // namespace sundral::shots
