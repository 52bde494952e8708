// GPU-side assets of the SDL renderer: pictures (SVG rasterised at the size drawn, in steps, and
// cached), fonts by size, rendered text lines, and the generated glow and dot pictures. Entries
// unused for a while are released. A file that cannot be read is logged once and drawn as a
// plain shape by the caller.
//
// With SDL's software renderer a colour- or alpha-modulated blit costs about five times a plain
// one, and a scaled blit four times an unscaled one, so there the assets also keep tinted copies
// of pictures drawn with a steady tint, rasterise vector pictures at the exact size a steadily
// drawn sprite asks for, and know each picture's fully opaque interior (copied without blending).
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
    // a rectangle of fully opaque pixels inside the picture (empty when unknown or none)
    SDL_Rect opaqueRect{};
};

// The light glow of the software renderer: the falloff with the tint already multiplied in
// (drawn additively without modulation), and the bands of rows that add anything at all.
struct SdlGlow {
    SdlImage image;
    std::vector<SDL_Rect> bands;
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
    // The width of the glow picture made for `diameter`.
    static int GlowSize(int diameter);
    SdlImage Dot();

    // True with SDL's software renderer, where the tinted and exact-size copies pay off.
    bool software() const { return software_; }
    // The picture with `tint` multiplied into its pixels, to draw without colour modulation; the
    // picture itself (to draw modulated) until the same tint has been asked for in two frames
    // running, for pictures not uploaded here, and when the renderer is not the software one.
    SdlImage Tinted(const SdlImage& picture, SDL_Color tint);
    // Software renderer only: a glow `diameter` wide, premultiplied by `tint`. Only the part
    // `visible` (in the glow's own pixels) is made, again when the tint changes; draw no more.
    const SdlGlow& TintedGlow(int diameter, SDL_Color tint, SDL_Rect visible);

    // Frees entries not used for a while; call once per drawn frame.
    void EndFrame();

private:
    struct Entry {
        SdlImage image;
        uint64_t lastUsed = 0;
    };
    struct TintKey {
        SDL_Texture* texture;
        uint32_t tint;
        bool operator==(const TintKey&) const = default;
    };
    struct TintKeyHash {
        size_t operator()(const TintKey& k) const { return std::hash<const void*>()(k.texture) ^ (size_t(k.tint) * 0x9E3779B97F4A7C15ull); }
    };
    struct Tint {
        Entry entry;  // empty until made
        uint64_t asked = 0;
        int streak = 0;  // frames running the tint was asked for
    };
    struct TintedGlowState {
        SdlGlow glow;
        std::vector<uint8_t> falloff;  // alpha of the untinted glow, row by row
        uint32_t tint = 0;
        int faintest = -1;  // the bands are for this faintest visible alpha
        SDL_Rect valid{};   // the part made for `tint`
        bool made = false;
    };
    // Uploads a picture (converted to the software renderer's own pixel format there, and kept
    // as a CPU copy for tinting); frees the surface.
    SdlImage Upload(SDL_Surface* surface);
    SdlImage MakeRadial(int size, bool glow);
    void Release(SDL_Texture* texture);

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
    bool software_ = false;
    // software renderer: the pixels of uploaded pictures and text lines, for tinted copies
    std::unordered_map<SDL_Texture*, SDL_Surface*> sources_;
    std::unordered_map<TintKey, Tint, TintKeyHash> tinted_;
    std::unordered_map<int, TintedGlowState> tintedGlows_;
    // the exact height last asked for, per vector file, and in which frame
    struct Asked {
        int height = 0;
        uint64_t frame = 0;
    };
    std::unordered_map<std::string, Asked> lastAsked_;
    // new rasters and tinted copies still allowed this frame (they cost a few ms and a few µs)
    int rasterBudget_ = 1;
    int tintBudget_ = 16;
};

}  // namespace sundral
