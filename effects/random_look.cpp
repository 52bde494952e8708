// The random material, texture and colour, drawn from the engine's shared generator.
#include "effects/random_look.h"

#include "core/random.h"
#include "core/renderer.h"

namespace sundral {

// Draws the look once at start: the material first, then texture and colour, so that these two
// land on the material just chosen. The draws are also callable one by one, and without a renderer
// they change nothing.
void RandomLook::Start() {
    if (randommaterial && !materials.empty()) RandomMaterial();
    if (randomtexture && !textures.empty()) RandomTexture();
    if (randomcolor) RandomColor(!colors.empty());
}

void RandomLook::RandomMaterial() {
    auto* renderer = gameObject().GetComponent<Renderer>();
    if (!renderer || materials.empty()) return;
    // The index relies on the integer Range leaving out its upper end: with 3 materials it must
    // give 0, 1 or 2.
    renderer->SetSharedMaterial(materials[size_t(random().Range(0, int(materials.size())))]);
}

void RandomLook::RandomTexture() {
    auto* renderer = gameObject().GetComponent<Renderer>();
    if (!renderer || textures.empty()) return;
    renderer->material().mainTexture = textures[size_t(random().Range(0, int(textures.size())))];
}

void RandomLook::RandomColor(bool preset) {
    auto* renderer = gameObject().GetComponent<Renderer>();
    if (!renderer) return;
    if (preset && !colors.empty()) {
        renderer->material().color = colors[size_t(random().Range(0, int(colors.size())))];
        return;
    }
    // Declarators are evaluated left to right, so the shared generator gives its next three values
    // to r, g and b in that order.
    const float r = random().Range(0.0f, 1.0f), g = random().Range(0.0f, 1.0f), b = random().Range(0.0f, 1.0f);
    renderer->material().color = {r, g, b, 1};
}

const CallTable* RandomLook::Calls() const {
    static const CallTable table = CallTable::Of<RandomLook>(
        {{"RandomMaterial", &RandomLook::RandomMaterial}, {"RandomTexture", &RandomLook::RandomTexture}},
        Behaviour::Calls());
    return &table;
}

}  // namespace sundral
