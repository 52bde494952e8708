// The world pass, continued: meshes (projected vertex by vertex, triangles sorted back to front,
// back faces culled where the material asks, flat-shaded for lit shaders), particles and light
// glows.
#include <algorithm>
#include <cmath>

#include "core/light.h"
#include "core/mesh.h"
#include "core/particles.h"
#include "core/sprite.h"
#include "platform/sdl/sdl_painter.h"

namespace sundral {

namespace {
bool IsLit(const Material* m) {
    if (!m) return false;
    const std::string& s = m->shader;
    return s.find("Unlit") == std::string::npos && s.find("Sprites") == std::string::npos &&
           (s.find("Diffuse") != std::string::npos || s.find("Standard") != std::string::npos || s.find("Lit") != std::string::npos);
}
// light from the upper left, towards the scene
const Vec3 kLightDirection = Vec3{0.4f, -0.6f, 0.7f}.Normalized();
constexpr int kMeshTexturePixels = 512;
}  // namespace

void SdlPainter::DrawMesh(const View& view, const MeshRenderer& mr) {
    auto* filter = mr.gameObject().GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) return;
    const Mesh& mesh = *filter->mesh;
    if (!mesh.IndicesAreValid()) {
        engine_.log.ErrorOnce("RENDER:mesh:" + mesh.name, "RENDER: mesh " + mesh.name + " on " + mr.gameObject().name +
                                                              " has triangle indices past its vertices; not drawn");
        return;
    }
    const Transform& t = mr.transform();
    std::vector<Vec3> world(mesh.vertices.size()), screen(mesh.vertices.size());
    std::vector<char> visible(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        world[i] = t.TransformPoint(mesh.vertices[i]);
        visible[i] = view.Project(world[i], screen[i]);
    }
    struct Tri {
        int a, b, c;
        int sub;
        float depth;
        float shade;
    };
    std::vector<Tri> tris;
    int subs = mesh.subMeshCount();
    for (int sub = 0; sub < subs; ++sub) {
        const Material* m = mr.sharedMaterials.empty() ? nullptr
                                                       : mr.sharedMaterials[size_t(std::min(sub, int(mr.sharedMaterials.size()) - 1))].get();
        bool cull = m && m->cullBack;
        bool lit = IsLit(m);
        const auto& idx = mesh.GetTriangles(sub);
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            int a = idx[i], b = idx[i + 1], c = idx[i + 2];
            if (!visible[size_t(a)] || !visible[size_t(b)] || !visible[size_t(c)]) continue;
            const Vec3 &pa = screen[size_t(a)], &pb = screen[size_t(b)], &pc = screen[size_t(c)];
            // y points down on screen, so a triangle seen clockwise has a positive cross product
            float cross = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
            if (cull && cross <= 0) continue;
            float shade = 1;
            if (lit) {
                Vec3 n = Vec3::Cross(world[size_t(b)] - world[size_t(a)], world[size_t(c)] - world[size_t(a)]).Normalized();
                shade = 0.45f + 0.55f * std::max(0.0f, -Vec3::Dot(n, kLightDirection));
            }
            tris.push_back({a, b, c, sub, (pa.z + pb.z + pc.z) / 3, shade});
        }
    }
    std::stable_sort(tris.begin(), tris.end(), [](const Tri& x, const Tri& y) { return x.depth > y.depth; });

    // consecutive triangles of one sub-mesh go in one call
    size_t start = 0;
    while (start < tris.size()) {
        size_t end = start;
        while (end < tris.size() && tris[end].sub == tris[start].sub) ++end;
        int sub = tris[start].sub;
        const Material* m = mr.sharedMaterials.empty() ? nullptr
                                                       : mr.sharedMaterials[size_t(std::min(sub, int(mr.sharedMaterials.size()) - 1))].get();
        Color matColor = m ? m->color : Color::White();
        SdlImage img;
        if (m && m->mainTexture) img = assets_.Picture(*m->mainTexture, kMeshTexturePixels);
        scratch_.clear();
        for (size_t i = start; i < end; ++i) {
            for (int v : {tris[i].a, tris[i].b, tris[i].c}) {
                Color c = (size_t(v) < mesh.colors.size() ? mesh.colors[size_t(v)] : Color::White()) * matColor;
                c = {c.r * tris[i].shade, c.g * tris[i].shade, c.b * tris[i].shade, c.a};
                Vec2 uv = size_t(v) < mesh.uv.size() ? mesh.uv[size_t(v)] : Vec2{};
                // mesh texture coordinates have v up; SDL's go down. Corners on whole pixels: SDL's
                // software renderer draws two triangles that make an upright rectangle as a copy
                // with its edges cut to whole pixels, which left one-pixel cracks between such a
                // rectangle and the triangles beside it
                scratch_.push_back({{std::round(screen[size_t(v)].x), std::round(screen[size_t(v)].y)}, Faded(ToSdl(c)),
                                    {uv.x, 1 - uv.y}});
            }
        }
        bool additive = m && m->blendMode() == BlendMode::Additive;
        if (img.texture) {
            SDL_SetTextureBlendMode(img.texture, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(renderer_, img.texture, scratch_.data(), int(scratch_.size()), nullptr, 0);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(renderer_, nullptr, scratch_.data(), int(scratch_.size()), nullptr, 0);
        }
        start = end;
    }
}

void SdlPainter::DrawParticles(const View& view, const ParticleSystem& ps) {
    SdlImage img;
    if (ps.sprite && ps.sprite->texture) {
        // all particles share one raster size: the largest start size on screen
        Vec3 centre;
        float ppu = view.Project(ps.transform().position(), centre) ? view.PixelsPerUnit(centre.z) : 100;
        img = assets_.Picture(*ps.sprite->texture, ps.settings.startSize.max * ppu);
    }
    if (!img.texture) img = assets_.Dot();
    const Material* m = ps.material.get();
    Color matColor = m ? m->color : Color::White();
    bool additive = m && m->blendMode() == BlendMode::Additive;
    const size_t share = size_t(std::max(ps.drawShare, 1));
    for (size_t i = 0; i < ps.particles().size(); i += share) {
        const Particle& p = ps.particles()[i];
        Vec3 c;
        if (!view.Project(ps.WorldPosition(p), c)) continue;
        float half = ps.SizeAt(p) * 0.5f * view.PixelsPerUnit(c.z);
        if (half < 0.3f) continue;
        float a = p.rotation * kDegToRad, cs = std::cos(a) * half, sn = std::sin(a) * half;
        Vec3 s[4] = {{c.x - cs + sn, c.y + sn + cs, 0}, {c.x + cs + sn, c.y - sn + cs, 0},
                     {c.x + cs - sn, c.y - sn - cs, 0}, {c.x - cs - sn, c.y + sn - cs, 0}};
        DrawQuad(s, img, ToSdl(ps.ColorAt(p) * matColor), nullptr, additive);
    }
}

void SdlPainter::DrawLight(const View& view, const Light& light) {
    Vec3 c;
    if (!view.Project(light.transform().position(), c)) return;
    float r = light.GlowRadius() * view.PixelsPerUnit(c.z);
    if (r < 1) return;
    if (assets_.software()) {
        // the big additive glow is most of a frame in software: tinted in advance (an unmodulated
        // additive blit is twice as fast) and drawn as bands of rows, leaving out the corners
        // and edges where it adds nothing
        const int size = assets_.GlowSize(int(std::ceil(2 * r)));
        const int x0 = int(std::lround(c.x - float(size) * 0.5f)), y0 = int(std::lround(c.y - float(size) * 0.5f));
        // the camera's rectangle in the glow's pixels
        const int left = int(std::floor(view.rect.x)) - x0, top = int(std::floor(view.rect.y)) - y0;
        const SDL_Rect visible{left, top, int(std::ceil(view.rect.x + view.rect.w)) - x0 - left,
                               int(std::ceil(view.rect.y + view.rect.h)) - y0 - top};
        const SdlGlow& glow = assets_.TintedGlow(size, Faded(ToSdl(light.GlowColor())), visible);
        if (!glow.image.texture) return;
        for (const SDL_Rect& band : glow.bands) {
            SDL_Rect part{};
            if (!SDL_IntersectRect(&band, &visible, &part)) continue;
            SDL_FRect d{float(x0 + part.x), float(y0 + part.y), float(part.w), float(part.h)};
            SDL_RenderCopyF(renderer_, glow.image.texture, &part, &d);
        }
        return;
    }
    SdlImage glow = assets_.Glow(int(std::ceil(2 * r)));
    // drawn at the glow picture's own size, so the blit is unscaled
    r = float(glow.width) * 0.5f;
    Vec3 s[4] = {{c.x - r, c.y + r, 0}, {c.x + r, c.y + r, 0}, {c.x + r, c.y - r, 0}, {c.x - r, c.y - r, 0}};
    DrawQuad(s, glow, ToSdl(light.GlowColor()), nullptr, true);
}

}  // namespace sundral
