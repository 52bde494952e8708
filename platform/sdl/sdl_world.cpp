// The world pass of the SDL renderer: cameras in depth order, and for each the sprites, lines,
// 3D labels, meshes, particles and light glows it sees, sorted by sorting layer, sorting order
// and then back to front along the view.
//
// [SECTION] Frame and projection
// [SECTION] Collecting and sorting
// [SECTION] Sprites, lines and labels
// [SECTION] Meshes
// [SECTION] Particles and lights
#include <algorithm>
#include <cmath>

#include "core/gui.h"
#include "core/light.h"
#include "core/line_renderer.h"
#include "core/mesh.h"
#include "core/particles.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "core/ui.h"
#include "platform/desktop/house_ads.h"
#include "platform/sdl/sdl_painter.h"

namespace sundral {

// [SECTION] Frame and projection -------------------------------------------------------------------

SDL_Color ToSdl(Color c) {
    // Clamping comes first because a value outside 0 to 1 would not fit the 8-bit cast. An input
    // of 0.5 gives 127.5, which lround takes to 128.
    auto b = [](float v) { return Uint8(std::lround(Clamp01(v) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

SdlPainter::SdlPainter(SDL_Renderer* renderer, Engine& engine) : renderer_(renderer), engine_(engine), assets_(renderer, engine.log) {
    // Registers this painter's address as the text measurer, so layout elsewhere in the engine
    // uses the same assets_ that draw the text. The address has to stay valid until the destructor
    // withdraws it.
    engine_.Module<TextMetrics>().Install(&SdlPainter::Measure, this);
}

SdlPainter::~SdlPainter() {
    // The engine is held by reference and used here, so it has to outlive the painter. The lookup
    // may find no module, in which case there is nothing to withdraw.
    if (auto* m = engine_.FindModule<TextMetrics>()) m->Uninstall(this);
}

// Static so that it can serve as a plain callback; self is the pointer the constructor registered
// with it.
Vec2 SdlPainter::Measure(void* self, std::string_view text, int pixelSize, bool bold) {
    return static_cast<SdlPainter*>(self)->assets_.MeasureLine(text, pixelSize, bold);
}

// Later steps paint over earlier ones, so the call order is the stacking order: black, cameras,
// immediate GUI, retained UI, ads. The GUI pass runs inside this method, so a caller that skips
// RenderFrame has to run that pass itself.
void SdlPainter::RenderFrame() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    DrawCameras();
    engine_.RunGuiPass();
    // The list is fetched only after the pass has run; a null list means there is no GUI to draw
    // this frame.
    if (const DrawList* gui = engine_.Module<Gui>().FrameDrawList()) DrawOverlay(*gui);
    if (auto* ui = engine_.FindModule<UISystem>()) {
        DrawList list;
        ui->BuildDrawList(list);
        DrawOverlay(list);
    }
    // ads cover the game, its GUI and its UI, like an SDK's own view over the app
    if (houseAds_) DrawHouseAds(houseAds_->View());
    SDL_RenderSetClipRect(renderer_, nullptr);
    assets_.EndFrame();
}

// Maps camera space to a 0 to 1 position in the camera's rectangle, then to pixels. With
// halfHeight 5 and c.y = 2.5, vy is 0.75, and in an 800 pixel high rectangle that lands 200 pixels
// below its top. Points outside the view still succeed, with positions outside the rectangle.
bool SdlPainter::View::ProjectCameraSpace(Vec3 c, Vec3& out) const {
    float vx, vy;
    if (orthographic) {
        vx = 0.5f + c.x / (2 * halfHeight * aspect);
        vy = 0.5f + c.y / (2 * halfHeight);
    } else {
        // Only a perspective view rejects by depth, since it divides by c.z. On false, out is left
        // unwritten; an orthographic view accepts points behind the camera too.
        if (c.z < nearClip) return false;
        vx = 0.5f + c.x / (2 * c.z * tanHalf * aspect);
        vy = 0.5f + c.y / (2 * c.z * tanHalf);
    }
    out = {rect.x + vx * rect.w, rect.y + (1 - vy) * rect.h, c.z};
    return true;
}

bool SdlPainter::View::Project(Vec3 world, Vec3& out) const { return ProjectCameraSpace(CameraSpace(world), out); }

// An orthographic scale ignores depth: 800 pixels over a half height of 5 give 80 pixels per unit.
// In perspective the depth is held at nearClip or more, so something very close cannot blow the
// scale up.
float SdlPainter::View::PixelsPerUnit(float depth) const {
    if (orthographic) return rect.h / (2 * halfHeight);
    return rect.h / (2 * std::max(depth, nearClip) * tanHalf);
}

void SdlPainter::DrawCameras() {
    std::vector<Camera*> cameras;
    for (Camera* c : engine_.FindObjectsOfType<Camera>())
        if (c->IsLive()) cameras.push_back(c);
    // The stable sort keeps cameras of equal depth in the order the engine returned them, so their
    // stacking does not depend on the sort.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // A camera whose rectangle a later camera clears with a solid colour would be painted over
    // entirely: it is not drawn at all (a bonus camera kept on under the slot view cost a
    // full-screen backdrop every frame).
    auto covers = [](const Rect& outer, const Rect& inner) {
        return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.width >= inner.x + inner.width &&
               outer.y + outer.height >= inner.y + inner.height;
    };
    camerasDrawn_ = 0;
    // The covering camera may itself be hidden by a third one. That is harmless, because the third
    // then covers this rectangle as well, so every skipped camera still lies under one that is
    // drawn. The test for solid colour and full alpha matches the one DrawCamera uses before it
    // fills.
    for (size_t i = 0; i < cameras.size(); ++i) {
        const Rect mine = cameras[i]->pixelRect();
        bool hidden = false;
        for (size_t k = i + 1; k < cameras.size() && !hidden; ++k)
            hidden = cameras[k]->clearFlags == CameraClearFlags::SolidColor && cameras[k]->alpha >= 1 &&
                     covers(cameras[k]->pixelRect(), mine);
        // Written as a negated comparison so that a NaN alpha skips the camera too.
        if (hidden || !(cameras[i]->alpha > 0)) continue;
        DrawCamera(*cameras[i]);
        ++camerasDrawn_;
    }
    // what is drawn after the cameras (GUI, UI, ads) is no camera's
    cameraAlpha_ = 1;
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// [SECTION] Collecting and sorting -----------------------------------------------------------------

struct SdlPainter::Item {
    // CollectItems sets kind together with the component pointer, and DrawCamera casts by it, so
    // the two must agree. The pointer is borrowed for the drawing of one camera.
    enum class Kind { Sprite, Line, Text, Mesh, Particles, Light } kind;
    const Component* component;
    int layer;
    int order;
    float depth;
};

// Gathers live objects without testing whether they fall inside the view; what lies outside is
// left to projection and the clip rectangle. It runs once for each drawn camera because the depths
// depend on the view.
void SdlPainter::CollectItems(const View& view, std::vector<Item>& items) {
    auto& layers = engine_.Module<SortingLayers>();
    auto depthOf = [&](Vec3 world) {
        Vec3 c = view.CameraSpace(world);
        // Perspective sorting uses the straight distance to the camera, otherwise the depth along
        // its axis. A point at camera space (3, 0, 4) sorts at 5 in the first case and at 4 in the
        // second.
        bool perspective = view.sortMode == TransparencySortMode::Perspective ||
                           (view.sortMode == TransparencySortMode::Default && !view.orthographic);
        return perspective ? c.Length() : c.z;
    };
    // The sample argument only carries the type T for the search; it is null and never
    // dereferenced.
    auto addRenderers = [&](auto kind, auto* sample) {
        using T = std::remove_pointer_t<decltype(sample)>;
        for (T* r : engine_.FindObjectsOfType<T>()) {
            if (!r->IsLive()) continue;
            items.push_back({kind, r, layers.OrderOf(r->sortingLayerID()), r->sortingOrder, depthOf(r->bounds().center)});
        }
    };
    addRenderers(Item::Kind::Sprite, static_cast<SpriteRenderer*>(nullptr));
    addRenderers(Item::Kind::Line, static_cast<LineRenderer*>(nullptr));
    addRenderers(Item::Kind::Text, static_cast<TextMesh*>(nullptr));
    addRenderers(Item::Kind::Mesh, static_cast<MeshRenderer*>(nullptr));
    for (ParticleSystem* p : engine_.FindObjectsOfType<ParticleSystem>())
        if (p->IsLive() && p->particleCount() > 0)
            items.push_back({Item::Kind::Particles, p, layers.OrderOf(layers.IdOf(p->sortingLayerName)), p->sortingOrder,
                             depthOf(p->transform().position())});
    // Lights carry no sorting fields here, so they enter with layer 0 and order 0 and mix with
    // other items of that rank by depth.
    for (Light* l : engine_.FindObjectsOfType<Light>())
        if (l->IsLive() && l->GlowRadius() > 0 && l->intensity > 0)
            items.push_back({Item::Kind::Light, l, 0, 0, depthOf(l->transform().position())});
    // Larger depth goes first, so nearer items paint over farther ones within a layer and order.
    // Full ties keep the order of collection: sprites, lines, labels, meshes, particles, lights.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;
    });
}

// Turns the camera's settings into a View, clips to its rectangle, clears when it is opaque, then
// draws the sorted items. It leaves cameraAlpha_ and the clip set; DrawCameras resets both after
// the last camera.
void SdlPainter::DrawCamera(const Camera& camera) {
    View view;
    view.position = camera.transform().position();
    view.inverseRotation = camera.transform().rotation().Inverse();
    view.orthographic = camera.orthographic;
    // The lower bound keeps the projection from dividing by zero when the size is zero or
    // negative.
    view.halfHeight = std::max(1e-4f, camera.orthographicSize);
    view.tanHalf = std::tan(camera.fieldOfView * 0.5f * kDegToRad);
    view.aspect = camera.EffectiveAspect();
    view.nearClip = camera.nearClipPlane;
    view.sortMode = camera.transparencySortMode;
    Rect r = camera.pixelRect();
    float screenH = float(engine_.screen.height);
    // Pixel rectangles of cameras start at the bottom, SDL's at the top. On an 800 pixel high
    // screen, a camera with y = 0 and height 200 gets the SDL y of 600.
    view.rect = {r.x, screenH - (r.y + r.height), r.width, r.height};
    SDL_Rect clip{int(std::lround(view.rect.x)), int(std::lround(view.rect.y)), int(std::lround(view.rect.w)),
                  int(std::lround(view.rect.h))};
    SDL_RenderSetClipRect(renderer_, &clip);
    cameraAlpha_ = std::clamp(camera.alpha, 0.0f, 1.0f);
    // A camera with partial opacity does not clear, so the cameras below stay visible through what
    // it draws. The fill ignores the background's own alpha, since a solid clear must hide
    // everything beneath it.
    if (camera.clearFlags == CameraClearFlags::SolidColor && cameraAlpha_ >= 1) {
        SDL_Color bg = ToSdl(camera.backgroundColor);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        SDL_RenderFillRect(renderer_, &clip);
    }
    std::vector<Item> items;
    CollectItems(view, items);
    for (const Item& it : items) {
        switch (it.kind) {
            case Item::Kind::Sprite: DrawSprite(view, static_cast<const SpriteRenderer&>(*it.component)); break;
            case Item::Kind::Line: DrawLine(view, static_cast<const LineRenderer&>(*it.component)); break;
            case Item::Kind::Text: DrawText(view, static_cast<const TextMesh&>(*it.component)); break;
            case Item::Kind::Mesh: DrawMesh(view, static_cast<const MeshRenderer&>(*it.component)); break;
            case Item::Kind::Particles: DrawParticles(view, static_cast<const ParticleSystem&>(*it.component)); break;
            case Item::Kind::Light: DrawLight(view, static_cast<const Light&>(*it.component)); break;
        }
    }
}

// [SECTION] Sprites, lines and labels --------------------------------------------------------------

// Corners in order bottom-left, bottom-right, top-right, top-left (screen x, y; z unused).
void SdlPainter::DrawQuad(const Vec3 s[4], const SdlImage& image, SDL_Color tintIn, const SDL_FRect* src, bool additive,
                          bool flipX, bool flipY) {
    // The camera's opacity is applied here once, so callers pass the unfaded tint. DrawLine, which
    // bypasses this method, has to fade its own colours.
    SDL_Color tint = Faded(tintIn);
    if (tint.a == 0) return;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // src is in pixels of the picture, while texture coordinates run from 0 to 1: x = 50 with w =
    // 100 in a picture 200 wide gives u0 = 0.25 and u1 = 0.75.
    if (src && image.width > 0 && image.height > 0) {
        u0 = src->x / float(image.width);
        v0 = src->y / float(image.height);
        u1 = (src->x + src->w) / float(image.width);
        v1 = (src->y + src->h) / float(image.height);
    }
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    // The last two conditions demand that right lies right of left and bottom below top. A quad
    // turned over by its transform fails them and takes the geometry path, which keeps the
    // mirroring that a plain blit would lose.
    bool axisAligned = std::fabs(s[0].y - s[1].y) < 0.01f && std::fabs(s[2].y - s[3].y) < 0.01f &&
                       std::fabs(s[0].x - s[3].x) < 0.01f && std::fabs(s[1].x - s[2].x) < 0.01f && s[1].x > s[0].x &&
                       s[0].y > s[3].y;
    SDL_BlendMode blend = additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (axisAligned) {
        // an upright quad is a (much faster) blit
        SDL_FRect dst{s[3].x, s[3].y, s[1].x - s[0].x, s[0].y - s[3].y};
        if (!image.texture) {
            SDL_SetRenderDrawBlendMode(renderer_, blend);
            SDL_SetRenderDrawColor(renderer_, tint.r, tint.g, tint.b, tint.a);
            SDL_RenderFillRectF(renderer_, &dst);
            return;
        }
        SDL_Rect srcRect{0, 0, image.width, image.height};
        // Truncation could turn a sliver of the picture into an empty source, so each side is at
        // least one pixel.
        if (src) srcRect = {int(src->x), int(src->y), std::max(1, int(src->w)), std::max(1, int(src->h))};
        bool unscaled = std::fabs(dst.w - float(srcRect.w)) <= 1.0f && std::fabs(dst.h - float(srcRect.h)) <= 1.0f;
        // within a pixel of the picture's own size, draw it unscaled on whole pixels: the software
        // renderer blits that several times faster than a scaled copy
        if (unscaled) {
            // The size difference is split evenly before rounding, so the picture stays centred. A
            // 100 pixel wide source for a 100.6 wide target at x = 10 moves to 10.3 and is drawn
            // at 10.
            dst = {std::round(dst.x + (dst.w - float(srcRect.w)) * 0.5f), std::round(dst.y + (dst.h - float(srcRect.h)) * 0.5f),
                   float(srcRect.w), float(srcRect.h)};
        }
        int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        // a steady tint comes already multiplied into a copy of the picture
        SdlImage img = assets_.Tinted(image, tint);
        // A different texture means the tint, alpha included, is already in the pixels; white
        // keeps it from being applied twice.
        if (img.texture != image.texture) tint = {255, 255, 255, 255};
        bool untinted = tint.a == 255 && tint.r == 255 && tint.g == 255 && tint.b == 255;
        // Blending can be left out only if no pixel lets the background through: an opaque
        // picture, full alpha and no additive mode.
        bool plainCopy = img.opaque && !additive && untinted;
        const SDL_Rect& inner = img.opaqueRect;
        // Worth splitting only if the opaque interior fills at least half the picture. For 480 ×
        // 800 with an interior of 460 × 780, 717600 is compared with 384000 and passes. The whole
        // picture must be shown unscaled and unflipped, because the pieces use the same pixel
        // offsets in source and target.
        if (!plainCopy && !additive && untinted && unscaled && flip == 0 && inner.w * inner.h * 2 >= img.width * img.height &&
            srcRect.x == 0 && srcRect.y == 0 && srcRect.w == img.width && srcRect.h == img.height) {
            // a backdrop with soft edges: its opaque interior is a plain copy, only the rim is blended
            SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_NONE);
            SDL_FRect d{dst.x + float(inner.x), dst.y + float(inner.y), float(inner.w), float(inner.h)};
            SDL_RenderCopyF(renderer_, img.texture, &inner, &d);
            SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_BLEND);
            // Top and bottom strips take the full width, left and right only the interior's
            // height. The pieces therefore never overlap, which would blend the corners twice.
            const SDL_Rect rim[4] = {{0, 0, img.width, inner.y},
                                     {0, inner.y + inner.h, img.width, img.height - inner.y - inner.h},
                                     {0, inner.y, inner.x, inner.h},
                                     {inner.x + inner.w, inner.y, img.width - inner.x - inner.w, inner.h}};
            for (const SDL_Rect& r : rim) {
                // An interior that reaches the picture's edge leaves a strip of no width or height
                // there.
                if (r.w <= 0 || r.h <= 0) continue;
                SDL_FRect rd{dst.x + float(r.x), dst.y + float(r.y), float(r.w), float(r.h)};
                SDL_RenderCopyF(renderer_, img.texture, &r, &rd);
            }
            return;
        }
        SDL_SetTextureBlendMode(img.texture, plainCopy ? SDL_BLENDMODE_NONE : blend);
        SDL_SetTextureColorMod(img.texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(img.texture, tint.a);
        SDL_RenderCopyExF(renderer_, img.texture, &srcRect, &dst, 0, nullptr, SDL_RendererFlip(flip));
        // The modulation stays with the texture, which other draws may share, and the split path
        // above relies on finding it white.
        SDL_SetTextureColorMod(img.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(img.texture, 255);
        return;
    }
    // texture v grows downwards: the bottom corners take v1
    SDL_Vertex v[4] = {{{s[0].x, s[0].y}, tint, {u0, v1}}, {{s[1].x, s[1].y}, tint, {u1, v1}},
                       {{s[2].x, s[2].y}, tint, {u1, v0}}, {{s[3].x, s[3].y}, tint, {u0, v0}}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    if (image.texture) {
        SdlImage img = assets_.Tinted(image, tint);
        if (img.texture != image.texture)
            for (SDL_Vertex& vertex : v) vertex.color = {255, 255, 255, 255};
        SDL_SetTextureBlendMode(img.texture, blend);
        SDL_RenderGeometry(renderer_, img.texture, v, 4, idx, 6);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, blend);
        SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
    }
}

// Projects the sprite's corners, picks a picture suited to its height on screen and hands both to
// DrawQuad. The sprite is dropped whole if even one corner fails to project, as there is no
// clipping at the near plane.
void SdlPainter::DrawSprite(const View& view, const SpriteRenderer& sr) {
    if (!sr.sprite) return;
    Vec3 corners[4], s[4];
    sr.WorldCorners(corners);
    for (int i = 0; i < 4; ++i)
        if (!view.Project(corners[i], s[i])) return;
    Color tint = sr.color * sr.MaterialColor();
    if (tint.a <= 0) return;
    const Sprite& sp = *sr.sprite;
    SdlImage img;
    if (sp.texture) {
        // Length of the left edge in pixels, measured along the edge so that a rotated sprite asks
        // for the same picture size as an upright one. If a 100 pixel high part of a 400 pixel
        // high texture spans 50 pixels, texH is 200.
        float tall = std::hypot(s[3].x - s[0].x, s[3].y - s[0].y);
        // when only part of the texture is shown, the whole texture is proportionally taller
        float texH = sp.texture->height > 0 && sp.rect.height > 0 ? tall * float(sp.texture->height) / sp.rect.height : tall;
        img = assets_.Picture(*sp.texture, texH);
    }
    const Material* m = sr.sharedMaterial();
    bool additive = m && m->blendMode() == BlendMode::Additive;
    if (!img.texture) {
        // a missing picture shows as a plain tinted panel of the sprite's size
        DrawQuad(s, img, ToSdl(Color{tint.r * 0.6f, tint.g * 0.6f, tint.b * 0.7f, tint.a}), nullptr, additive);
        return;
    }
    SDL_FRect src{};
    const SDL_FRect* srcPtr = nullptr;
    if (sp.rect.width > 0 && sp.texture->width > 0) {
        // The sprite's rectangle is in texture pixels, but the picture may have another
        // resolution. For a 1024 wide texture with a 512 wide picture k is 0.5, and x = 200
        // becomes 100. The same factor serves the vertical axis.
        float k = float(img.width) / float(sp.texture->width);
        src = {sp.rect.x * k, sp.rect.y * k, sp.rect.width * k, sp.rect.height * k};
        srcPtr = &src;
    }
    DrawQuad(s, img, ToSdl(tint), srcPtr, additive, sr.flipX, sr.flipY);
}

// Draws each segment as its own quad turned towards the camera, with width and colour blended by
// distance along the line and not by point index. Fewer than two points or no total length draws
// nothing, which also protects the division by total.
void SdlPainter::DrawLine(const View& view, const LineRenderer& line) {
    std::vector<Vec3> pts = line.WorldPositions();
    if (pts.size() < 2) return;
    float total = 0;
    for (size_t i = 1; i < pts.size(); ++i) total += Vec3::Distance(pts[i - 1], pts[i]);
    if (total <= 0) return;
    Color matColor = line.MaterialColor();
    Vec3 forward = view.inverseRotation.Inverse() * Vec3{0, 0, 1};
    float along = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
        Vec3 a = pts[i - 1], b = pts[i];
        float len = Vec3::Distance(a, b);
        if (len <= 0) continue;
        float t0 = along / total, t1 = (along + len) / total;
        // Advanced before the projection test, so a segment dropped at the near plane still uses
        // up its share and the rest keep their widths and colours. For lengths 3 and 1 the second
        // segment runs from 0.75 to 1.
        along += len;
        // Perpendicular to both the segment and the viewing direction, so the ribbon shows its
        // full width to the camera. The widths are halved because the corners lie on either side
        // of the centre line.
        Vec3 side = Vec3::Cross(b - a, forward).Normalized();
        float w0 = Lerp(line.startWidth, line.endWidth, t0) * 0.5f, w1 = Lerp(line.startWidth, line.endWidth, t1) * 0.5f;
        Vec3 s[4];
        if (!view.Project(a - side * w0, s[0]) || !view.Project(b - side * w1, s[1]) || !view.Project(b + side * w1, s[2]) ||
            !view.Project(a + side * w0, s[3]))
            continue;
        SDL_Color c0 = Faded(ToSdl(Color::Lerp(line.startColor, line.endColor, t0) * matColor));
        SDL_Color c1 = Faded(ToSdl(Color::Lerp(line.startColor, line.endColor, t1) * matColor));
        SDL_Vertex v[4] = {{{s[0].x, s[0].y}, c0, {0, 0}}, {{s[1].x, s[1].y}, c1, {0, 0}},
                           {{s[2].x, s[2].y}, c1, {0, 0}}, {{s[3].x, s[3].y}, c0, {0, 0}}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
    }
}

// Lays the label out in screen pixels around its projected origin, then places each run along the
// label's projected axes. The layout is flat: one scale, taken at the origin, serves the whole
// text.
void SdlPainter::DrawText(const View& view, const TextMesh& tm) {
    if (tm.text.empty()) return;
    const Transform& t = tm.transform();
    // Three points, the origin and one em along each axis, are enough to recover the label's scale
    // and direction on screen after rotation, scaling and projection.
    Vec3 origin = t.TransformPoint({0, 0, tm.offsetZ});
    Vec3 up = t.TransformPoint({0, tm.EmHeight(), tm.offsetZ});
    Vec3 right = t.TransformPoint({tm.EmHeight(), 0, tm.offsetZ});
    Vec3 so, su, sright;
    if (!view.Project(origin, so) || !view.Project(up, su) || !view.Project(right, sright)) return;
    float emPx = std::hypot(su.x - so.x, su.y - so.y);
    if (emPx < 2) return;
    // glyphs are rasterised at most this big and stretched beyond
    int px = std::clamp(int(std::lround(emPx)), 4, 200);
    // Makes up the difference between the rasterised and the wanted size: an em of 300 pixels is
    // rasterised at 200 and stretched by 1.5, one of 2.4 is rasterised at 4 and shrunk by 0.6.
    float k = emPx / float(px);
    // screen directions of the label's x and y axes (y down on screen)
    Vec2 ax{(sright.x - so.x) / emPx, (sright.y - so.y) / emPx};
    // Taken from the em point down to the origin, so that y grows downwards through the lines.
    // Both axes are divided by the vertical em, which leaves a different horizontal scale visible
    // in ax.
    Vec2 ay{(so.x - su.x) / emPx, (so.y - su.y) / emPx};
    Color mat = tm.MaterialColor();
    RichLines lines = tm.Lines();
    bool bold = tm.IsBold();
    // One line step for the whole label, taken from its own weight even where single runs differ.
    float skip = float(assets_.LineSkip(px, bold)) * tm.lineSpacing * k;
    std::vector<float> widths;
    float widest = 0;
    // A first pass measures all lines, because alignment and anchor need the widest one before
    // anything can be placed.
    for (const auto& l : lines) {
        float w = 0;
        for (const auto& run : l) w += assets_.MeasureLine(run.text, px, run.bold).x * k;
        widths.push_back(w);
        widest = std::max(widest, w);
    }
    float blockH = skip * float(lines.size());
    float left = -AnchorX(tm.anchor) * widest, top = -AnchorY(tm.anchor) * blockH;
    for (size_t li = 0; li < lines.size(); ++li) {
        float lineX = left;
        if (tm.alignment == TextAlignment::Center) lineX += (widest - widths[li]) * 0.5f;
        if (tm.alignment == TextAlignment::Right) lineX += widest - widths[li];
        float lineY = top + skip * float(li);
        for (const auto& run : lines[li]) {
            SdlImage img = assets_.TextLine(run.text, px, run.bold);
            // A run without a texture is passed over and does not advance lineX.
            if (!img.texture) continue;
            float w = float(img.width) * k, h = float(img.height) * k;
            auto at = [&](float x, float y) { return Vec3{so.x + ax.x * x + ay.x * y, so.y + ax.y * x + ay.y * y, 0}; };
            // y grows downwards here, so lineY + h is the bottom edge; the corners follow the
            // order DrawQuad expects.
            Vec3 s[4] = {at(lineX, lineY + h), at(lineX + w, lineY + h), at(lineX + w, lineY), at(lineX, lineY)};
            DrawQuad(s, img, ToSdl(run.color * mat));
            lineX += w;
        }
    }
}

}  // namespace sundral
