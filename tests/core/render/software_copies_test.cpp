// The software renderer's shortcuts draw what the plain SDL calls would: a picture's tinted copy
// matches the colour-modulated blit, and the pretinted glow bands match the modulated additive
// glow, pixel for pixel within rounding.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "core/log.h"
#include "platform/sdl/sdl_assets.h"

namespace sundral {
namespace {

class SoftwareTarget : public ::testing::Test {
protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(surface_);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_TRUE(renderer_);
    }
    void TearDown() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    void Clear() {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 40, 90, 140, 255);
        SDL_RenderClear(renderer_);
    }
    std::vector<uint32_t> Pixels() {
        SDL_RenderFlush(renderer_);
        std::vector<uint32_t> out;
        for (int y = 0; y < kSize; ++y) {
            auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch);
            out.insert(out.end(), row, row + kSize);
        }
        return out;
    }
    // the largest difference of any channel of any pixel
    static int Worst(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        int worst = 0;
        for (size_t i = 0; i < a.size(); ++i)
            for (int shift : {0, 8, 16, 24}) worst = std::max(worst, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
        return worst;
    }

    static constexpr int kSize = 96;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Log log_;
};

TEST_F(SoftwareTarget, ASteadyTintIsDrawnFromACopyThatMatchesTheModulatedBlit) {
    SdlAssets assets(renderer_, log_);
    ASSERT_TRUE(assets.software());
    SdlImage dot = assets.Dot();
    ASSERT_TRUE(dot.texture);
    const SDL_Color tint{230, 120, 40, 200};
    SDL_Rect dst{10, 12, dot.width, dot.height};

    Clear();
    SDL_SetTextureColorMod(dot.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(dot.texture, tint.a);
    SDL_RenderCopy(renderer_, dot.texture, nullptr, &dst);
    SDL_SetTextureColorMod(dot.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(dot.texture, 255);
    const auto modulated = Pixels();

    // asked once, the picture itself comes back (it is drawn modulated)
    EXPECT_EQ(assets.Tinted(dot, tint).texture, dot.texture);
    assets.EndFrame();
    SdlImage copy = assets.Tinted(dot, tint);
    ASSERT_NE(copy.texture, dot.texture) << "the second frame running gets the tinted copy";
    EXPECT_EQ(assets.Tinted(dot, tint).texture, copy.texture) << "and keeps it";
    EXPECT_EQ(assets.Tinted(dot, {255, 255, 255, 255}).texture, dot.texture) << "white needs no copy";

    Clear();
    SDL_RenderCopy(renderer_, copy.texture, nullptr, &dst);
    EXPECT_LE(Worst(modulated, Pixels()), 2);
}

TEST_F(SoftwareTarget, APretintedGlowMatchesTheModulatedAdditiveGlow) {
    SdlAssets assets(renderer_, log_);
    const SDL_Color tint{200, 140, 60, 180};
    SdlImage plain = assets.Glow(64);
    ASSERT_EQ(plain.width, SdlAssets::GlowSize(64));
    // partly off the target's top-left corner, like the showcase's glow
    const int x0 = -20, y0 = -16;

    Clear();
    SDL_SetTextureBlendMode(plain.texture, SDL_BLENDMODE_ADD);
    SDL_SetTextureColorMod(plain.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(plain.texture, tint.a);
    SDL_Rect whole{x0, y0, plain.width, plain.height};
    SDL_RenderCopy(renderer_, plain.texture, nullptr, &whole);
    const auto modulated = Pixels();

    for (SDL_Color t : {SDL_Color{255, 255, 255, 255}, tint}) {
        // the part on the target, in the glow's own pixels
        const SDL_Rect visible{-x0, -y0, kSize, kSize};
        const SdlGlow& glow = assets.TintedGlow(64, t, visible);
        ASSERT_TRUE(glow.image.texture);
        ASSERT_FALSE(glow.bands.empty());
        if (t.r == 255) continue;  // remade below for the real tint
        Clear();
        for (const SDL_Rect& band : glow.bands) {
            SDL_Rect part{};
            if (!SDL_IntersectRect(&band, &visible, &part)) continue;
            SDL_Rect d{x0 + part.x, y0 + part.y, part.w, part.h};
            SDL_RenderCopy(renderer_, glow.image.texture, &part, &d);
        }
        EXPECT_LE(Worst(modulated, Pixels()), 1);
    }
}

}  // namespace
}  // namespace sundral
