// The resource loader: assets by path under the engine's asset roots (textures, sprites, sound
// clips, text), every sprite under a folder, and the object templates and materials the game
// registers under resource paths ("Prefabs/d6", "Materials/d6/d6-red-dots"). Loads are cached;
// a missing asset is logged once and gives an empty result.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/audio.h"
#include "core/material.h"
#include "core/scene.h"
#include "core/sprite.h"

namespace sundral {

class Engine;

class Resources {
public:
    explicit Resources(Engine& engine) : engine_(engine) {}

    // A path with or without its extension ("sprites/symbols/plum" finds plum.svg or plum.png).
    std::shared_ptr<Texture> LoadTexture(std::string_view path);
    std::shared_ptr<Sprite> LoadSprite(std::string_view path, float pixelsPerUnit = 100.0f);
    // Every picture below a folder (not its sub-folders), sorted by file name.
    std::vector<std::shared_ptr<Sprite>> LoadAllSprites(std::string_view folder, float pixelsPerUnit = 100.0f);
    // ".wav" or ".ogg", with or without the extension.
    std::shared_ptr<AudioClip> LoadAudioClip(std::string_view path);
    std::optional<std::string> LoadText(std::string_view path);

    void RegisterTemplate(std::string path, ObjectTemplate objectTemplate);
    const ObjectTemplate* LoadTemplate(std::string_view path) const;
    void RegisterMaterial(std::string path, std::shared_ptr<Material> material);
    std::shared_ptr<Material> LoadMaterial(std::string_view path) const;

    // Authored pixel size of an SVG (width/height attributes, else its viewBox) or PNG file.
    static std::optional<std::pair<int, int>> ReadImageSize(const std::filesystem::path& file);

private:
    std::optional<std::filesystem::path> Resolve(std::string_view path, std::initializer_list<std::string_view> extensions) const;
    void Missing(std::string_view kind, std::string_view path);

    Engine& engine_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
    std::map<std::string, ObjectTemplate, std::less<>> templates_;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
};

}  // namespace sundral
