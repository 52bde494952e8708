// The headless renderer: the same painter drawing with SDL's software renderer into an
// off-screen surface (no video subsystem needed), so a run without a display can save exactly
// what a window would show. Frames are drawn only when asked (draw = true). Input pushed here
// passes the house ads first, as a window's events do.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "core/engine.h"
#include "platform/sdl/sdl_house_ads.h"
#include "platform/sdl/sdl_painter.h"

namespace sundral {

class SdlSurfaceBackend : public FrameBackend {
public:
    // Sets engine.screen to the surface size; nullptr (logged) if SDL cannot make the surface.
    static std::shared_ptr<SdlSurfaceBackend> Create(Engine& engine, int width, int height);
    ~SdlSurfaceBackend() override;

    void PollEvents(Engine& engine) override;
    void PresentFrame(Engine& engine, bool draw) override;

    // Draws these ads over every frame and gives them the presses that land on them first.
    void SetHouseAds(const std::shared_ptr<HouseAds>& ads);
    // An input event for the next frame, delivered like a window's (screen pixels, origin
    // bottom-left); events pushed straight into engine.input bypass the ads.
    void PushInput(InputEvent event) { pending_.push_back(std::move(event)); }
    // Sees every input event before the house ads' gate takes its own (a replay records them).
    std::function<void(const InputEvent&)> onInput;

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
    HouseAdsPointerGate adGate_;
    std::vector<InputEvent> pending_;
    uint64_t drawn_ = 0;
};

}  // namespace sundral
