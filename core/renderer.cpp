// Renderer materials, sorting layers and bounds.
#include "core/renderer.h"

#include <algorithm>

#include "core/engine.h"

namespace sundral {

// Computes boxes around points, keeps the list of sorting layers and gives a renderer its material
// and layer. A layer's id is its index in names_ and also its place in draw order, so layers are
// appended and never moved. Both sorting setters ask the engine's SortingLayers, so a layer has to
// be defined before it can be chosen by name. The ownsMaterial_ flag links the material methods:
// material() sets it, SetSharedMaterial clears it.
bool Bounds::Contains(Vec3 p) const {
    Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Bounds Bounds::Around(const Vec3* points, size_t count) {
    if (count == 0) return {};
    Vec3 lo = points[0], hi = points[0];
    for (size_t i = 1; i < count; ++i) {
        lo = {std::min(lo.x, points[i].x), std::min(lo.y, points[i].y), std::min(lo.z, points[i].z)};
        hi = {std::max(hi.x, points[i].x), std::max(hi.y, points[i].y), std::max(hi.z, points[i].z)};
    }
    // Corners become centre and half-size: x from 2 to 6 gives centre 4 and extent 2.
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

int SortingLayers::Define(std::string_view name) {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return int(i);
    names_.emplace_back(name);
    return int(names_.size() - 1);
}

int SortingLayers::IdOf(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return int(i);
    return 0;
}

std::string_view SortingLayers::NameOf(int id) const {
    return id >= 0 && size_t(id) < names_.size() ? std::string_view(names_[size_t(id)]) : std::string_view("Default");
}

int SortingLayers::OrderOf(int id) const { return id >= 0 && size_t(id) < names_.size() ? id : 0; }

// The copy replaces slot 0 of this renderer's list, so other renderers keep the old object.
Material& Renderer::material() {
    if (!ownsMaterial_) {
        auto own = sharedMaterials.empty() || !sharedMaterials[0] ? std::make_shared<Material>()
                                                                   : Material::CopyOf(*sharedMaterials[0]);
        if (sharedMaterials.empty())
            sharedMaterials.push_back(own);
        else
            sharedMaterials[0] = own;
        ownsMaterial_ = true;
    }
    return *sharedMaterials[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials[0] = std::move(m);
    // Makes the next material() call copy the new material rather than hand out the shared one.
    ownsMaterial_ = false;
}

Color Renderer::MaterialColor() const {
    const Material* m = sharedMaterial();
    return m ? m->color : Color::White();
}

void Renderer::SetSortingLayerName(std::string_view name) {
    auto& layers = engine().Module<SortingLayers>();
    sortingLayerID_ = layers.IdOf(name);
    sortingLayerName_ = std::string(layers.NameOf(sortingLayerID_));
}

void Renderer::SetSortingLayerID(int id) {
    auto& layers = engine().Module<SortingLayers>();
    // An id no layer has is still stored; its name then reads Default and OrderOf sorts it as 0.
    sortingLayerID_ = id;
    sortingLayerName_ = std::string(layers.NameOf(id));
}

Bounds Renderer::bounds() const {
    Vec3 p = transform().position();
    return {p, {}};
}

}  // namespace sundral
