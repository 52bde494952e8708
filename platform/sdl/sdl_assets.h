// GPU-side assets of the SDL renderer: pictures (SVG rasterised at the size drawn, in steps, and
// cached), fonts by size, rendered text lines, and the generated glow and dot pictures. Entries
// unused for a while are released. A file that cannot be read is logged once and drawn as a
// plain shape by the caller.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/log.h"
#include "core/material.h"

namespace sundral {

struct SdlImage {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    // every pixel fully opaque: drawn untinted it needs no blending
    bool opaque = false;
};

class SdlAssets {
public:
    SdlAssets(SDL_Renderer* renderer, Log& log);
    ~SdlAssets();
    SdlAssets(const SdlAssets&) = delete;
    SdlAssets& operator=(const SdlAssets&) = delete;

    // The picture for a texture drawn about `pixelHeight` tall. Vector files are rasterised at
    // the height asked for, and a raster within 12% of a later request is reused, so a static
    // sprite blits 1:1 and an animated one is not rasterised every frame. Bitmaps load at their
    // own size. Empty when unreadable.
    SdlImage Picture(const Texture& texture, float pixelHeight);
    // A font of the DejaVu family at a pixel size; nullptr when the font files are missing.
    TTF_Font* Font(int pixelSize, bool bold);
    // One line of text rendered white (tint it with colour modulation).
    SdlImage TextLine(std::string_view text, int pixelSize, bool bold);
    Vec2 MeasureLine(std::string_view text, int pixelSize, bool bold);
    int LineSkip(int pixelSize, bool bold);
    // A soft round glow (bright centre fading out) about `diameter` pixels wide (made at that
    // size, in steps of 16 px, so it blits unscaled), and a round dot with a soft edge.
    SdlImage Glow(int diameter);
    SdlImage Dot();

    // Frees entries not used for a while; call once per drawn frame.
    void EndFrame();

private:
    struct Entry {
        SdlImage image;
        uint64_t lastUsed = 0;
    };
    SDL_Texture* Upload(SDL_Surface* surface);
    SdlImage MakeRadial(int size, bool glow);

    SDL_Renderer* renderer_;
    Log& log_;
    uint64_t frame_ = 0;
    std::unordered_map<std::string, Entry> pictures_;
    // heights rasterised so far, per vector file
    std::unordered_map<std::string, std::vector<int>> rasterHeights_;
    std::unordered_map<std::string, Entry> texts_;
    std::unordered_map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, bool> failed_;
    std::unordered_map<int, SdlImage> glows_;
    SdlImage dot_;
    bool fontMissingLogged_ = false;
};

}  // namespace sundral
