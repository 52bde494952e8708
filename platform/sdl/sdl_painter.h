// Draws a frame of an engine with an SDL_Renderer (a window's or a software renderer on a
// surface): the cameras in depth order with everything they see, then the immediate-mode GUI's
// and the UI toolkit's draw lists, and the house ads above all of it. Everything goes through
// SDL_RenderGeometry / RenderCopy.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "core/camera.h"
#include "core/draw_list.h"
#include "core/engine.h"
#include "platform/sdl/sdl_assets.h"

namespace sundral {

class HouseAds;
struct HouseAdsView;

class SdlPainter {
public:
    SdlPainter(SDL_Renderer* renderer, Engine& engine);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // Frame step 8 without the present: cameras, GUI pass, retained UI, house ads.
    void RenderFrame();
    // The pieces, for tests and benchmarks.
    void DrawCameras();
    void DrawOverlay(const DrawList& list);
    void DrawHouseAds(const HouseAdsView& view);
    // The ads whose view is drawn last in every frame; none by default.
    void SetHouseAds(std::shared_ptr<const HouseAds> ads) { houseAds_ = std::move(ads); }
    SdlAssets& assets() { return assets_; }
    // Cameras drawn in the last DrawCameras (those a later opaque camera covers are not).
    int camerasDrawn() const { return camerasDrawn_; }

    // Camera-space projection prepared once per camera and frame.
    struct View {
        Vec3 position;
        Quat inverseRotation;
        bool orthographic = true;
        float halfHeight = 5;  // orthographic half height in world units
        float tanHalf = 0.5f;  // perspective
        float aspect = 1;
        float nearClip = 0.3f;
        // camera rectangle in SDL pixels (origin top-left)
        SDL_FRect rect{};
        TransparencySortMode sortMode = TransparencySortMode::Default;
        Vec3 CameraSpace(Vec3 world) const { return inverseRotation * (world - position); }
        // x, y in SDL pixels, z the camera-space depth; false when behind the near plane
        bool Project(Vec3 world, Vec3& out) const;
        bool ProjectCameraSpace(Vec3 c, Vec3& out) const;
        // pixels per world unit at a camera-space depth
        float PixelsPerUnit(float depth) const;
    };

private:
    struct Item;
    void DrawCamera(const Camera& camera);
    void CollectItems(const View& view, std::vector<Item>& items);
    void DrawSprite(const View& view, const class SpriteRenderer& sprite);
    void DrawLine(const View& view, const class LineRenderer& line);
    void DrawText(const View& view, const class TextMesh& text);
    void DrawMesh(const View& view, const class MeshRenderer& mesh);
    void DrawParticles(const View& view, const class ParticleSystem& particles);
    void DrawLight(const View& view, const class Light& light);
    void DrawQuad(const Vec3 screen[4], const SdlImage& image, SDL_Color tint, const SDL_FRect* src = nullptr,
                  bool additive = false, bool flipX = false, bool flipY = false);

    void FillRect(const DrawCommand& c);
    void DrawPicture(const DrawCommand& c);
    void DrawTextBlock(const DrawCommand& c);
    void DrawTriangles(const DrawCommand& c);
    void SetClip(const DrawCommand& c);

    static Vec2 Measure(void* self, std::string_view text, int pixelSize, bool bold);

    SDL_Renderer* renderer_;
    Engine& engine_;
    SdlAssets assets_;
    std::vector<SDL_Vertex> scratch_;
    std::shared_ptr<const HouseAds> houseAds_;
    int camerasDrawn_ = 0;
    // the opacity of the camera being drawn, multiplied into every colour it draws
    float cameraAlpha_ = 1;
    SDL_Color Faded(SDL_Color c) const { return {c.r, c.g, c.b, Uint8(float(c.a) * cameraAlpha_ + 0.5f)}; }
};

SDL_Color ToSdl(Color c);

}  // namespace sundral
