// RandomLook: on its first frame the renderer on its object gets a material, a main texture
// and a main colour picked at random from its lists (a random opaque colour when the colour list
// is empty), each only when its flag is set. Texture and colour change this renderer's own copy
// of its material, never a material other objects share.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/behaviour.h"
#include "core/material.h"

namespace sundral {

class RandomLook : public Behaviour {
public:
    bool randommaterial = false;
    bool randomtexture = false;
    bool randomcolor = false;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<Color> colors;

    void Start() override;
    virtual void RandomMaterial();
    virtual void RandomTexture();
    // A preset from `colors` when `preset`, else (r, g, b, 1) with r, g, b drawn from 0 … 1.
    virtual void RandomColor(bool preset);

    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "RandomLook"; }
};

}  // namespace sundral
