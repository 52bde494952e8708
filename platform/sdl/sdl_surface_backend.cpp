// The off-screen software renderer backend and its PNG output.
#include "platform/sdl/sdl_surface_backend.h"

#include <SDL_image.h>

#include <chrono>

namespace sundral {

// The surface and the renderer pass to the backend only in the last line. Until then a failure
// frees whatever already exists and returns null with engine.screen unchanged.
std::shared_ptr<SdlSurfaceBackend> SdlSurfaceBackend::Create(Engine& engine, int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        engine.log.Error(std::string("RENDER: cannot make an off-screen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        engine.log.Error(std::string("RENDER: no software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    engine.screen = {width, height};
    return std::make_shared<SdlSurfaceBackend>(surface, renderer, engine);
}

SdlSurfaceBackend::SdlSurfaceBackend(SDL_Surface* surface, SDL_Renderer* renderer, Engine& engine)
    : surface_(surface), renderer_(renderer), painter_(std::make_unique<SdlPainter>(renderer, engine)) {}

// Teardown runs against the order of construction: the painter goes while its renderer still
// exists, and the renderer before the surface it draws into.
SdlSurfaceBackend::~SdlSurfaceBackend() {
    painter_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

// Painter and gate must share the same ads, or presses would be tested against ads other than
// those on screen.
void SdlSurfaceBackend::SetHouseAds(const std::shared_ptr<HouseAds>& ads) {
    painter_->SetHouseAds(ads);
    adGate_.SetHouseAds(ads);
}

void SdlSurfaceBackend::PollEvents(Engine& engine) {
    std::vector<InputEvent> events;
    // The swap empties the queue before delivery, so an event that onInput pushes meanwhile waits
    // for the next poll and cannot disturb this loop.
    events.swap(pending_);
    for (auto& e : events) {
        if (onInput) onInput(e);
        if (!adGate_.Takes(e)) engine.input.Push(std::move(e));
    }
}

void SdlSurfaceBackend::PresentFrame(Engine& engine, bool draw) {
    if (!draw) {
        // Only RenderFrame would otherwise run the GUI pass, so a skipped frame runs it here;
        // surface, present time and drawn_ stay as they were.
        engine.RunGuiPass();
        return;
    }
    painter_->RenderFrame();
    // the software renderer's present: the queued drawing reaches the surface
    const auto presentStart = std::chrono::steady_clock::now();
    SDL_RenderFlush(renderer_);
    engine.profile.present =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - presentStart).count();
    ++drawn_;
}

bool SdlSurfaceBackend::SavePng(const std::filesystem::path& file, Log& log) const {
    if (IMG_SavePNG(surface_, file.c_str()) != 0) {
        log.Error("RENDER: cannot write " + file.string() + ": " + IMG_GetError());
        return false;
    }
    return true;
}

Color SdlSurfaceBackend::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::Clear();
    // pitch counts bytes, so the row is found through a byte pointer before its pixels are read as
    // 32-bit values.
    auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, surface_->format, &r, &g, &b, &a);
    return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f};
}

}  // namespace sundral
