// Picture, font and text caches of the SDL renderer.
#include "platform/sdl/sdl_assets.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace sundral {

namespace {
// Turns picture files, text lines and round light shapes into SDL textures and keeps them in maps
// for reuse. Loaded and generated surfaces go through Upload, which under the software renderer
// also keeps the pixels that Tinted later multiplies into copies, keyed by texture pointer.
// EndFrame advances the frame counter that the caches share, refills the per-frame budgets and
// drops old entries, so streaks and eviction depend on it running once per drawn frame. Textures
// handed out stay owned here and can be gone after a later EndFrame, so ask again each frame
// instead of storing them.
constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// frames an unused entry survives
constexpr uint64_t kKeepFrames = 240;
constexpr int kMaxRaster = 2048;
// Alpha in the top byte, then red, green and blue. Tinted and TintedGlow read and write pixels
// with shifts for exactly this layout, so the two must change together.
constexpr Uint32 kSoftwareFormat = SDL_PIXELFORMAT_ARGB8888;
// pictures up to this size keep their pixels for tinted copies (the CPU copy costs as much
// again): a full-screen backdrop tinted for a while is then tinted once, not blended per frame
constexpr int kMaxTintedPixels = 1024 * 1024;
// pictures from this size look for an opaque interior to copy without blending
constexpr int kMinOpaqueSplit = 128 * 128;

// Same byte order as kSoftwareFormat, which makes opaque white 0xFFFFFFFF, the value Tinted treats
// as no tint.
uint32_t PackColor(SDL_Color c) { return (uint32_t(c.a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }

// The distance d is 0 at the centre, 1 at the middle of each side and above 1 in the corners,
// where both shapes clamp to 0. A glow falls off as the square: halfway out it is 0.25, stored as
// 63. A dot stays full until d is 5/6 and then fades. The size must be above 1, or c is 0 and
// divides.
Uint8 RadialAlpha(int size, int x, int y, bool glow) {
    float c = float(size - 1) * 0.5f;
    float d = std::sqrt((float(x) - c) * (float(x) - c) + (float(y) - c) * (float(y) - c)) / c;
    float a = glow ? std::pow(std::max(0.0f, 1.0f - d), 2.0f) : std::clamp((1.0f - d) * 6.0f, 0.0f, 1.0f);
    return Uint8(a * 255.0f);
}

// The largest run of opaque pixels through the middle row, grown up and down while whole rows
// of it stay opaque: for a backdrop with soft edges, nearly all of it. Empty when the middle is
// not opaque. The surface is 32-bit with an alpha channel.
SDL_Rect OpaqueInterior(SDL_Surface* s) {
    // Pixels are read directly below, so a surface that needs locking or has another layout
    // reports no interior and is simply blended whole.
    if (SDL_MUSTLOCK(s) || s->format->BytesPerPixel != 4 || !s->format->Amask) return {};
    const Uint32 amask = s->format->Amask;
    auto row = [&](int y) { return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch); };
    const int mid = s->h / 2;
    const uint32_t* m = row(mid);
    int x0 = s->w / 2, x1 = s->w / 2;
    if ((m[x0] & amask) != amask) return {};
    while (x0 > 0 && (m[x0 - 1] & amask) == amask) --x0;
    while (x1 < s->w && (m[x1] & amask) == amask) ++x1;
    // Only the columns found in the middle row are tested, so the width stays fixed while the
    // rectangle grows. The result is fully opaque but need not be the largest such rectangle.
    auto opaqueRow = [&](int y) {
        const uint32_t* r = row(y);
        for (int x = x0; x < x1; ++x)
            if ((r[x] & amask) != amask) return false;
        return true;
    };
    int y0 = mid, y1 = mid + 1;
    while (y0 > 0 && opaqueRow(y0 - 1)) --y0;
    while (y1 < s->h && opaqueRow(y1)) ++y1;
    return {x0, y0, x1 - x0, y1 - y0};
}

bool IsOpaque(SDL_Surface* surface) {
    if (!surface->format->Amask) return true;
    // Answering false for pixels that cannot be read directly only costs a blend; a wrong true
    // would draw transparent parts as solid.
    if (SDL_MUSTLOCK(surface)) return false;
    for (int y = 0; y < surface->h; ++y) {
        auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            Uint32 v = 0;
            // Copying into a zeroed 32-bit value also handles pixels narrower than four bytes,
            // without reading past the end of the row.
            std::memcpy(&v, row + x * surface->format->BytesPerPixel, std::min<int>(4, surface->format->BytesPerPixel));
            if ((v & surface->format->Amask) != surface->format->Amask) return false;
        }
    }
    return true;
}
}  // namespace

// A failed font start is logged and not fatal: Font then returns nullptr and the text methods fall
// back to estimates or empty images.
SdlAssets::SdlAssets(SDL_Renderer* renderer, Log& log) : renderer_(renderer), log_(log) {
    if (!TTF_WasInit() && TTF_Init() != 0) log_.Error(std::string("RENDER: fonts unavailable: ") + TTF_GetError());
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    SDL_RendererInfo info{};
    software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// Runs while the renderer still exists, since destroying an SDL renderer also frees its textures
// and would leave these pointers dangling.
SdlAssets::~SdlAssets() {
    for (auto& [k, t] : tinted_)
        if (t.entry.image.texture) SDL_DestroyTexture(t.entry.image.texture);
    for (auto& [k, s] : sources_) SDL_FreeSurface(s);
    for (auto& [k, g] : tintedGlows_)
        if (g.glow.image.texture) SDL_DestroyTexture(g.glow.image.texture);
    for (auto& [k, e] : pictures_) SDL_DestroyTexture(e.image.texture);
    for (auto& [k, e] : texts_) SDL_DestroyTexture(e.image.texture);
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    for (auto& [d, g] : glows_) SDL_DestroyTexture(g.texture);
    if (dot_.texture) SDL_DestroyTexture(dot_.texture);
}

// Takes ownership of the surface on every path. It is freed here or, for a small enough picture
// under the software renderer, handed to sources_, where Release or the destructor frees it.
// Surfaces in sources_ are thus in kSoftwareFormat, which Tinted relies on.
SdlImage SdlAssets::Upload(SDL_Surface* surface) {
    if (software_ && surface->format->format != kSoftwareFormat) {
        // in the target's own layout a blend has SDL's fast path and an opaque copy is a memcpy
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, kSoftwareFormat, 0);
        SDL_FreeSurface(surface);
        surface = converted;
        if (!surface) return {};
    }
    SdlImage img{nullptr, surface->w, surface->h, IsOpaque(surface)};
    // A fully opaque picture is copied whole anyway, and for one under 16384 pixels the search is
    // not made.
    if (software_ && !img.opaque && surface->w * surface->h >= kMinOpaqueSplit) img.opaqueRect = OpaqueInterior(surface);
    img.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (img.texture) SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_BLEND);
    if (img.texture && software_ && surface->w * surface->h <= kMaxTintedPixels)
        sources_[img.texture] = surface;
    else
        SDL_FreeSurface(surface);
    return img.texture ? img : SdlImage{};
}

void SdlAssets::Release(SDL_Texture* texture) {
    // The pixel copy must go with the texture: left behind, it would be taken for the pixels of a
    // new texture given the same address.
    if (auto it = sources_.find(texture); it != sources_.end()) {
        SDL_FreeSurface(it->second);
        sources_.erase(it);
    }
    // the pointer may come back for a new picture: its tinted copies go with it
    for (auto it = tinted_.begin(); it != tinted_.end();) {
        if (it->first.texture == texture) {
            if (it->second.entry.image.texture) SDL_DestroyTexture(it->second.entry.image.texture);
            it = tinted_.erase(it);
        } else {
            ++it;
        }
    }
    SDL_DestroyTexture(texture);
}

SdlImage SdlAssets::Tinted(const SdlImage& picture, SDL_Color tint) {
    if (!software_ || !picture.texture) return picture;
    const uint32_t packed = PackColor(tint);
    if (packed == 0xFFFFFFFFu) return picture;
    auto source = sources_.find(picture.texture);
    if (source == sources_.end()) return picture;
    // The entry is created on the first request, before a copy exists, because it also carries the
    // streak.
    Tint& t = tinted_[{picture.texture, packed}];
    if (t.entry.image.texture) {
        t.entry.lastUsed = frame_;
        return t.entry.image;
    }
    // Several requests in one frame count once. Asked in frames 10 and 11 the streak goes 1, 2 and
    // a copy is made; asked in 10 and then 13 it starts again at 1. The test for 0 lets a new
    // entry through in frame 0, where asked already equals frame_.
    if (t.streak == 0 || t.asked != frame_) {
        t.streak = t.streak > 0 && t.asked + 1 == frame_ ? t.streak + 1 : 1;
        t.asked = frame_;
    }
    // a tint seen once (a fading particle) is cheaper modulated than copied
    if (t.streak < 2 || tintBudget_ <= 0) return picture;
    // When the budget is spent the streak is kept, so a tint still being asked for gets its copy
    // in a following frame.
    --tintBudget_;
    SDL_Surface* in = source->second;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, in->w, in->h, 32, kSoftwareFormat);
    if (!out) return picture;
    // the same integer arithmetic as SDL's modulated blits, so the copy draws what modulation would
    for (int y = 0; y < in->h; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(in->pixels) + y * in->pitch);
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < in->w; ++x) {
            const uint32_t v = src[x];
            // Each division rounds down: alpha 200 under tint alpha 128 gives 25600 / 255 = 100.
            const uint32_t a = (v >> 24) * tint.a / 255, r = ((v >> 16) & 0xFF) * tint.r / 255,
                           g = ((v >> 8) & 0xFF) * tint.g / 255, b = (v & 0xFF) * tint.b / 255;
            dst[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    SdlImage img{SDL_CreateTextureFromSurface(renderer_, out), in->w, in->h, picture.opaque && tint.a == 255};
    // A full-alpha tint changes colours only, so the opaque interior still holds. With a lower
    // alpha no pixel stays opaque and the rectangle is left empty.
    if (tint.a == 255) img.opaqueRect = picture.opaqueRect;
    SDL_FreeSurface(out);
    if (!img.texture) return picture;
    SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_BLEND);
    // Stored only on success, so a failed copy is tried again later. The copy has no entry in
    // sources_, so passing it back to Tinted returns it unchanged.
    t.entry = {img, frame_};
    return img;
}

// There is one texture per rounded size, rewritten in place for each new tint. Draw the returned
// glow before asking for the same size in another tint. The reference itself stays valid, as
// entries are not erased while the object lives.
const SdlGlow& SdlAssets::TintedGlow(int diameter, SDL_Color tint, SDL_Rect visible) {
    const int size = GlowSize(diameter);
    TintedGlowState& g = tintedGlows_[size];
    // The untinted alphas depend on the size alone, so they are computed once and every later tint
    // is a table lookup.
    if (g.falloff.empty()) {
        g.falloff.resize(size_t(size) * size_t(size));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) g.falloff[size_t(y) * size_t(size) + size_t(x)] = RadialAlpha(size, x, y, true);
        g.glow.image = {SDL_CreateTexture(renderer_, kSoftwareFormat, SDL_TEXTUREACCESS_STREAMING, size, size), size, size};
        if (g.glow.image.texture) SDL_SetTextureBlendMode(g.glow.image.texture, SDL_BLENDMODE_ADD);
    }
    const uint32_t packed = PackColor(tint);
    SDL_Rect full{0, 0, size, size}, shown{};
    // Nothing is on screen, so the texture is left alone and may still hold an older tint.
    if (!SDL_IntersectRect(&visible, &full, &shown)) return g.glow;
    SDL_Rect covered{};
    // The intersection equals the shown part only when that part lies wholly inside what was
    // already written. With {0,0,112,112} valid, showing {10,10,50,50} needs no new pixels.
    if (!g.glow.image.texture ||
        (g.made && g.tint == packed && SDL_IntersectRect(&shown, &g.valid, &covered) && SDL_RectEquals(&covered, &shown)))
        return g.glow;
    // SDL adds a modulated pixel as colour × (alpha × alpha mod): precomputed per alpha, with
    // the alpha left opaque so the blit adds it as it is
    uint32_t lut[256];
    // Stays 256, above every stored alpha, when the tint adds nothing at all, and the bands then
    // come out empty.
    int faintest = 256;
    // Counting down leaves the smallest alpha that still adds light. For white at alpha 51, k is a
    // / 5 rounded down, so alpha 5 gives 1, alpha 4 gives 0, and faintest ends at 5.
    for (int a = 255; a >= 0; --a) {
        const uint32_t k = uint32_t(a) * tint.a / 255;
        const uint32_t r = tint.r * k / 255, gr = tint.g * k / 255, b = tint.b * k / 255;
        lut[a] = 0xFF000000u | (r << 16) | (gr << 8) | b;
        if (r | gr | b) faintest = a;
    }
    if (faintest != g.faintest) {
        // the rows and columns that add anything depend only on the faintest alpha that does
        g.faintest = faintest;
        g.glow.bands.clear();
        constexpr int kBand = 8;
        for (int y0 = 0; y0 < size; y0 += kBand) {
            // These starting values mark a band with no visible pixel: hi stays below lo and the
            // band is dropped.
            int lo = size, hi = 0;
            for (int y = y0; y < std::min(size, y0 + kBand); ++y) {
                const uint8_t* in = &g.falloff[size_t(y) * size_t(size)];
                for (int x = 0; x < size; ++x) {
                    if (in[x] < faintest) continue;
                    lo = std::min(lo, x);
                    hi = std::max(hi, x + 1);
                }
            }
            if (hi > lo) g.glow.bands.push_back({lo, y0, hi - lo, std::min(kBand, size - y0)});
        }
    }
    void* pixels = nullptr;
    int pitch = 0;
    // On failure the tint and valid part keep their old values, so the next call tries again.
    if (SDL_LockTexture(g.glow.image.texture, nullptr, &pixels, &pitch) != 0) return g.glow;
    // only the pixels the bands draw on screen (writing the whole megabyte would cost more than
    // the blit)
    for (const SDL_Rect& band : g.glow.bands) {
        SDL_Rect part{};
        if (!SDL_IntersectRect(&band, &shown, &part)) continue;
        for (int y = part.y; y < part.y + part.h; ++y) {
            const uint8_t* in = &g.falloff[size_t(y) * size_t(size)];
            auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
            for (int x = part.x; x < part.x + part.w; ++x) out[x] = lut[in[x]];
        }
    }
    // Replaces the old area instead of joining it, because pixels outside it may carry the
    // previous tint.
    g.valid = shown;
    SDL_UnlockTexture(g.glow.image.texture);
    g.tint = packed;
    g.made = true;
    return g.glow;
}

SdlImage SdlAssets::Picture(const Texture& texture, float pixelHeight) {
    bool vector = texture.IsVector();
    int step = 0;
    const std::string file = texture.file.string();
    if (vector) {
        int want = std::clamp(int(std::ceil(pixelHeight)), 8, kMaxRaster);
        // Picks the nearest cached height within 12%: for 100 that is 88 to 112. The integer
        // division leaves no slack for a height of 8, where 96 / 100 is 0.
        int best = -1;
        for (int h : rasterHeights_[file])
            if (std::abs(h - want) <= want * 12 / 100 && (best < 0 || std::abs(h - want) < std::abs(best - want))) best = h;
        step = best >= 0 ? best : want;
        if (software_ && best >= 0 && best != want) {
            // a size asked for two frames running (a sprite at rest, or bobbing slowly) gets its own
            // raster, one new raster a frame: blitted 1:1 it costs a quarter of a scaled one
            Asked& asked = lastAsked_[file];
            // With a raster of 100 cached and 104 wanted in frames 10 and 11, frame 10 uses the
            // 100 one and frame 11 makes its own, if the budget allows.
            if (asked.height == want && asked.frame + 1 == frame_ && rasterBudget_ > 0) {
                --rasterBudget_;
                step = want;
            }
            asked = {want, frame_};
        }
    }
    // EndFrame splits this key at its last '#' to get the file and height back. Bitmaps always use
    // step 0, so they have one entry per file.
    std::string key = file + "#" + std::to_string(step);
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.image;
    }
    // A file that failed once is not read again, which keeps the error from being logged every
    // frame.
    if (failed_.count(texture.file.string())) return {};
    SDL_Surface* surface = nullptr;
    if (vector) {
        SDL_RWops* rw = SDL_RWFromFile(texture.file.c_str(), "rb");
        if (rw) {
            // keep the authored aspect: ask for the height, the width follows
            float aspect = texture.height > 0 ? float(texture.width) / float(texture.height) : 1.0f;
            // A texture of 200 by 100 at step 50 becomes 100 wide. Without a known height it is
            // taken as square, and the width never drops below 1.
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
    SdlImage img = Upload(surface);
    if (!img.texture) return {};
    pictures_[key] = {img, frame_};
    // Added only once the raster is cached, and removed with it in EndFrame, so a height found in
    // this list always has a picture behind it.
    if (vector) rasterHeights_[file].push_back(step);
    return img;
}

TTF_Font* SdlAssets::Font(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    // Size and weight share one number: 12 px gives 24 for regular and 25 for bold.
    int key = pixelSize * 2 + (bold ? 1 : 0);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(bold ? kFontBold : kFontRegular, pixelSize);
    // Missing bold falls back to the regular face, which is then cached under the bold key.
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
    // Without a font the size is estimated so layout still works: 10 bytes at 20 px count as 110
    // wide and 24 high.
    if (!f) return {float(text.size()) * float(pixelSize) * 0.55f, float(pixelSize) * 1.2f};
    int w = 0, h = 0;
    // A string_view need not end in a null character, which SDL_ttf requires, hence the copy.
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
    // Size and weight come before the text, so the same words in another size or weight get their
    // own entry.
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
    SdlImage img = Upload(surface);
    if (img.texture) texts_[key] = {img, frame_};
    return img;
}

SdlImage SdlAssets::MakeRadial(int size, bool glow) {
    // Colour is white everywhere and only alpha varies, so one picture can take on any tint.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return {};
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, 255, 255, 255, RadialAlpha(size, x, y, glow));
    return Upload(s);
}

// Rounds up to a multiple of 16, so 100 becomes 112 and 17 becomes 32. The limits allow at most 64
// sizes, which bounds the glow caches that EndFrame does not clear.
int SdlAssets::GlowSize(int diameter) { return std::clamp((diameter + 15) / 16 * 16, 16, 1024); }

SdlImage SdlAssets::Glow(int diameter) {
    int size = GlowSize(diameter);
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
    rasterBudget_ = 1;
    tintBudget_ = 16;
    // Sweeping once in 60 frames keeps the cost low; an unused picture or text line therefore goes
    // 241 to 300 frames after its last use.
    if (frame_ % 60 != 0) return;
    for (auto it = tinted_.begin(); it != tinted_.end();) {
        Tint& t = it->second;
        // A finished copy ages like any other entry. One still waiting for its streak has no
        // texture and goes once it was not asked for in the last two frames.
        bool stale = t.entry.image.texture ? frame_ - t.entry.lastUsed > kKeepFrames : frame_ - t.asked > 2;
        if (stale && t.entry.image.texture) SDL_DestroyTexture(t.entry.image.texture);
        it = stale ? tinted_.erase(it) : std::next(it);
    }
    for (auto* cache : {&pictures_, &texts_}) {
        for (auto it = cache->begin(); it != cache->end();) {
            if (frame_ - it->second.lastUsed > kKeepFrames) {
                // Release also frees the pixel copy and tinted copies. It can erase from tinted_,
                // so it must not run inside the loop over that map above.
                Release(it->second.image.texture);
                if (cache == &pictures_) {
                    // For "a.svg#120" this removes 120 from the heights of a.svg; otherwise
                    // Picture would keep choosing a raster that is gone. A bitmap's 0 is not in
                    // the list, so nothing is removed.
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
