// Picture, font and text caches of the SDL renderer.
#include "platform/sdl/sdl_assets.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace sundral {

namespace {
constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// frames an unused entry survives
constexpr uint64_t kKeepFrames = 240;
constexpr int kMaxRaster = 2048;
bool IsOpaque(SDL_Surface* surface) {
    if (!surface->format->Amask) return true;
    if (SDL_MUSTLOCK(surface)) return false;
    for (int y = 0; y < surface->h; ++y) {
        auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            Uint32 v = 0;
            std::memcpy(&v, row + x * surface->format->BytesPerPixel, std::min<int>(4, surface->format->BytesPerPixel));
            if ((v & surface->format->Amask) != surface->format->Amask) return false;
        }
    }
    return true;
}
}  // namespace

SdlAssets::SdlAssets(SDL_Renderer* renderer, Log& log) : renderer_(renderer), log_(log) {
    if (!TTF_WasInit() && TTF_Init() != 0) log_.Error(std::string("RENDER: fonts unavailable: ") + TTF_GetError());
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

SdlAssets::~SdlAssets() {
    for (auto& [k, e] : pictures_) SDL_DestroyTexture(e.image.texture);
    for (auto& [k, e] : texts_) SDL_DestroyTexture(e.image.texture);
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    for (auto& [d, g] : glows_) SDL_DestroyTexture(g.texture);
    if (dot_.texture) SDL_DestroyTexture(dot_.texture);
}

SDL_Texture* SdlAssets::Upload(SDL_Surface* surface) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

SdlImage SdlAssets::Picture(const Texture& texture, float pixelHeight) {
    bool vector = texture.IsVector();
    int step = 0;
    const std::string file = texture.file.string();
    if (vector) {
        int want = std::clamp(int(std::ceil(pixelHeight)), 8, kMaxRaster);
        int best = -1;
        for (int h : rasterHeights_[file])
            if (std::abs(h - want) <= want * 12 / 100 && (best < 0 || std::abs(h - want) < std::abs(best - want))) best = h;
        step = best >= 0 ? best : want;
    }
    std::string key = file + "#" + std::to_string(step);
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.image;
    }
    if (failed_.count(texture.file.string())) return {};
    SDL_Surface* surface = nullptr;
    if (vector) {
        SDL_RWops* rw = SDL_RWFromFile(texture.file.c_str(), "rb");
        if (rw) {
            // keep the authored aspect: ask for the height, the width follows
            float aspect = texture.height > 0 ? float(texture.width) / float(texture.height) : 1.0f;
            int w = std::max(1, int(std::lround(float(step) * aspect)));
            surface = IMG_LoadSizedSVG_RW(rw, w, step);
            SDL_RWclose(rw);
        }
    } else {
        surface = IMG_Load(texture.file.c_str());
    }
    if (!surface) {
        failed_[texture.file.string()] = true;
        log_.Error("RENDER: cannot read picture " + texture.file.string() + ": " + IMG_GetError() + "; drawn as a plain shape");
        return {};
    }
    SdlImage img{Upload(surface), surface->w, surface->h, IsOpaque(surface)};
    SDL_FreeSurface(surface);
    if (!img.texture) return {};
    pictures_[key] = {img, frame_};
    if (vector) rasterHeights_[file].push_back(step);
    return img;
}

TTF_Font* SdlAssets::Font(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    int key = pixelSize * 2 + (bold ? 1 : 0);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(bold ? kFontBold : kFontRegular, pixelSize);
    if (!f && bold) f = TTF_OpenFont(kFontRegular, pixelSize);
    if (!f) {
        if (!fontMissingLogged_) log_.Error(std::string("RENDER: DejaVu fonts not found (fonts-dejavu-core); text is not drawn: ") + TTF_GetError());
        fontMissingLogged_ = true;
        return nullptr;
    }
    fonts_[key] = f;
    return f;
}

Vec2 SdlAssets::MeasureLine(std::string_view text, int pixelSize, bool bold) {
    TTF_Font* f = Font(pixelSize, bold);
    if (!f) return {float(text.size()) * float(pixelSize) * 0.55f, float(pixelSize) * 1.2f};
    int w = 0, h = 0;
    std::string s(text);
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return {float(w), float(TTF_FontLineSkip(f))};
}

int SdlAssets::LineSkip(int pixelSize, bool bold) {
    TTF_Font* f = Font(pixelSize, bold);
    return f ? TTF_FontLineSkip(f) : int(float(pixelSize) * 1.2f);
}

SdlImage SdlAssets::TextLine(std::string_view text, int pixelSize, bool bold) {
    if (text.empty()) return {};
    std::string key = std::to_string(pixelSize) + (bold ? "b|" : "r|");
    key += text;
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.image;
    }
    TTF_Font* f = Font(pixelSize, bold);
    if (!f) return {};
    std::string s(text);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return {};
    SdlImage img{Upload(surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (img.texture) texts_[key] = {img, frame_};
    return img;
}

SdlImage SdlAssets::MakeRadial(int size, bool glow) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return {};
    auto* px = static_cast<uint32_t*>(s->pixels);
    float c = float(size - 1) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float d = std::sqrt((float(x) - c) * (float(x) - c) + (float(y) - c) * (float(y) - c)) / c;
            float a = glow ? std::pow(std::max(0.0f, 1.0f - d), 2.0f) : std::clamp((1.0f - d) * 6.0f, 0.0f, 1.0f);
            px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, 255, 255, 255, Uint8(a * 255.0f));
        }
    }
    SdlImage img{Upload(s), size, size};
    SDL_FreeSurface(s);
    return img;
}

SdlImage SdlAssets::Glow(int diameter) {
    int size = std::clamp((diameter + 15) / 16 * 16, 16, 1024);
    auto& g = glows_[size];
    if (!g.texture) g = MakeRadial(size, true);
    return g;
}

SdlImage SdlAssets::Dot() {
    if (!dot_.texture) dot_ = MakeRadial(64, false);
    return dot_;
}

void SdlAssets::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto* cache : {&pictures_, &texts_}) {
        for (auto it = cache->begin(); it != cache->end();) {
            if (frame_ - it->second.lastUsed > kKeepFrames) {
                SDL_DestroyTexture(it->second.image.texture);
                if (cache == &pictures_) {
                    auto hash = it->first.rfind('#');
                    auto& heights = rasterHeights_[it->first.substr(0, hash)];
                    std::erase(heights, std::stoi(it->first.substr(hash + 1)));
                }
                it = cache->erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace sundral
