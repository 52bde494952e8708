// Textures and materials as the renderer reads them. A texture is a picture file under the asset
// roots (SVG is rasterised by the backend at the size it is drawn); a material pairs a shader name
// with a main colour and a main texture.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/math.h"

namespace sundral {

struct Texture {
    // file stem, e.g. "plum" for sprites/symbols/plum.svg
    std::string name;
    // asset path as asked for, e.g. "sprites/symbols/plum.svg"; empty for a generated texture
    std::string assetPath;
    // the resolved file the backend reads
    std::filesystem::path file;
    // authored size in pixels (SVG width/height or viewBox, PNG header); 0 when unknown
    int width = 0;
    int height = 0;
    bool IsVector() const { return file.extension() == ".svg"; }
};

enum class BlendMode { Alpha, Additive };

class Material {
public:
    explicit Material(std::string shaderName = "Sprites/Default") : shader(std::move(shaderName)) {}
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    // A new material from a shader name, or a copy of another material.
    static std::shared_ptr<Material> Create(std::string shaderName) {
        return std::make_shared<Material>(std::move(shaderName));
    }
    static std::shared_ptr<Material> CopyOf(const Material& other) { return std::make_shared<Material>(other); }

    std::string name;
    // shader name; the software renderer knows "Sprites/Default", "Unlit/Transparent",
    // "Particles/Additive" (drawn with additive blending) and treats any other as unlit
    std::string shader;
    // main colour; multiplies vertex and sprite colours
    Color color = Color::White();
    std::shared_ptr<Texture> mainTexture;
    // triangles facing away from the camera are not drawn (clockwise on screen faces the viewer)
    bool cullBack = false;

    BlendMode blendMode() const {
        return shader.find("Additive") != std::string::npos ? BlendMode::Additive : BlendMode::Alpha;
    }
};

}  // namespace sundral
