// The desktop window: an SDL2 window and renderer (in a window SDL's software renderer drawing
// into the native framebuffer, paced by sleeping; full screen accelerated with vsync when it can
// be had, software otherwise), its events turned into engine input and pause / quit calls (presses on a
// house ad go to the ad instead), the device's keep-awake wish applied to the screensaver, and
// each frame drawn by the SdlPainter and presented.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/engine.h"
#include "platform/sdl/sdl_house_ads.h"
#include "platform/sdl/sdl_painter.h"

namespace sundral {

struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;
};

struct WindowSettings {
    std::string title = "Sundral Slots";
    // the window's icon (an SVG or PNG); none when empty or unreadable (logged)
    std::filesystem::path icon;
    // the shape of the first window: the largest of this aspect that fits the usable screen
    int width = 480;
    int height = 800;
    // where the window stood when the game last ended; used when it still fits a display
    std::optional<WindowPlacement> remembered;
    bool fullscreen = false;
    bool vsync = true;
};

// The largest `aspectWidth` : `aspectHeight` window that fits `usable` with room for the title
// bar and borders, centred in it.
WindowPlacement FitWindow(const SDL_Rect& usable, int aspectWidth, int aspectHeight);

class SdlWindowBackend : public FrameBackend {
public:
    // nullptr, with one log line, when there is no display to open a window on.
    static std::shared_ptr<SdlWindowBackend> Create(Engine& engine, const WindowSettings& settings);
    // X11 or Wayland is reachable, or the user chose an SDL video driver that draws somewhere.
    static bool DisplayAvailable();
    ~SdlWindowBackend() override;

    void PollEvents(Engine& engine) override;
    void PresentFrame(Engine& engine, bool draw) override;

    // Draws these ads over every frame and gives them the presses that land on them first.
    void SetHouseAds(const std::shared_ptr<HouseAds>& ads);
    SdlPainter& painter() { return *painter_; }

    SDL_Window* window() const { return window_; }
    // Full screen on the window's display, or back to the window as it was; at once.
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;
    // Sees every input event before the house ads' gate takes its own (a replay records them).
    std::function<void(const InputEvent&)> onInput;
    // Called after F11 or Alt+Enter switched the mode, with the new mode.
    std::function<void(bool fullscreen)> onFullscreenToggled;
    // The window's place and size as it is now (in window mode), to remember for the next start.
    WindowPlacement Placement() const;
    bool vsync() const { return vsync_; }
    // The window is minimised or hidden: nothing is drawn, and the loop may sleep longer.
    bool IsHidden() const;
    // Frames presented so far.
    uint64_t presentedFrames() const { return presented_; }

    SdlWindowBackend(SDL_Window* window, SDL_Renderer* renderer, Engine& engine, bool vsync);

private:
    void UpdateScreenSize(Engine& engine);
    Vec2 ToScreen(Engine& engine, float x, float y) const;
    void Deliver(Engine& engine, InputEvent event);
    void ApplyKeepAwake(const Engine& engine);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    std::unique_ptr<SdlPainter> painter_;
    HouseAdsPointerGate adGate_;
    bool vsync_;
    uint64_t presented_ = 0;
    // the window's place before it went full screen
    WindowPlacement windowed_;
    // window pixels per event coordinate (high-density displays)
    float pixelScaleX_ = 1, pixelScaleY_ = 1;
};

// Maps an SDL key to the engine's keys (Key::None for the rest).
Key KeyFromSdl(SDL_Keycode key);

}  // namespace sundral
