// The headless renderer: the same painter drawing with SDL's software renderer into an
// off-screen surface (no video subsystem needed), so a run without a display can save exactly
// what a window would show. Frames are drawn only when asked (draw = true).
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "core/engine.h"
#include "platform/sdl/sdl_painter.h"

namespace sundral {

class SdlSurfaceBackend : public FrameBackend {
public:
    // Sets engine.screen to the surface size; nullptr (logged) if SDL cannot make the surface.
    static std::shared_ptr<SdlSurfaceBackend> Create(Engine& engine, int width, int height);
    ~SdlSurfaceBackend() override;

    void PresentFrame(Engine& engine, bool draw) override;

    // Writes the last drawn frame; false (logged) on failure.
    bool SavePng(const std::filesystem::path& file, Log& log) const;
    // Colour of a pixel of the last drawn frame (origin top-left).
    Color PixelAt(int x, int y) const;
    SDL_Surface* surface() const { return surface_; }
    uint64_t drawnFrames() const { return drawn_; }
    SdlPainter& painter() { return *painter_; }

    SdlSurfaceBackend(SDL_Surface* surface, SDL_Renderer* renderer, Engine& engine);

private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::unique_ptr<SdlPainter> painter_;
    uint64_t drawn_ = 0;
};

}  // namespace sundral
