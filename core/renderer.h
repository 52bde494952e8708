// The base of everything a camera draws: materials, the sorting layer and order that decide what
// is drawn over what, and world bounds. Sorting layers are named per engine; "Default" is first.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/material.h"
#include "core/object.h"

namespace sundral {

// Axis-aligned box: centre and half-size.
struct Bounds {
    Vec3 center;
    Vec3 extents;
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool Contains(Vec3 p) const;
    // The smallest box around these points (empty input: a zero box at the origin).
    static Bounds Around(const Vec3* points, size_t count);
};

// The engine's sorting layers in draw order (earlier layers are drawn first, so further back).
class SortingLayers {
public:
    explicit SortingLayers(class Engine&) {}
    // Appends a layer if it is new; returns its id.
    int Define(std::string_view name);
    // The id of a layer by name; 0 ("Default") for an unknown name.
    int IdOf(std::string_view name) const;
    std::string_view NameOf(int id) const;
    // Position of a layer in draw order.
    int OrderOf(int id) const;

private:
    std::vector<std::string> names_{"Default"};
};

class Renderer : public Component {
public:
    // Materials in sub-mesh order; several renderers may share one.
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    int sortingOrder = 0;
    bool castShadows = false;
    bool receiveShadows = false;

    // The first material, made this renderer's own on first use (a copy of the shared one, or a
    // new default material), so changing its colour does not change other renderers.
    Material& material();
    const Material* sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0].get(); }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // The material colour, white when there is no material.
    Color MaterialColor() const;

    const std::string& sortingLayerName() const { return sortingLayerName_; }
    int sortingLayerID() const { return sortingLayerID_; }
    void SetSortingLayerName(std::string_view name);
    void SetSortingLayerID(int id);

    // World-space bounds of what is drawn.
    virtual Bounds bounds() const;
    bool isVisible() const { return IsLive(); }

private:
    std::string sortingLayerName_ = "Default";
    int sortingLayerID_ = 0;
    bool ownsMaterial_ = false;
};

}  // namespace sundral
