// Asset look-up under the asset roots, picture sizes and the resource registries.
#include "core/resources.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "core/engine.h"

namespace sundral {

namespace {

// Turns asset paths into loaded objects and keeps the registries for objects made in code. A path
// asked for by a loader goes through Resolve, which refuses unsafe paths and supplies a missing
// extension, and the file found is then described in a Texture or AudioClip or read as text.
// Textures and clips are cached under the path exactly as asked, while text is read again on each
// call. Templates and materials skip the file system: they must be registered before they are
// looked up, under the identical string.
bool IsSafeRelative(std::string_view path) {
    return !path.empty() && path.front() != '/' && path.find("..") == std::string_view::npos &&
           path.find('\\') == std::string_view::npos;
}

// A dot counts only after the last slash, so "v1.2/plum" has no extension while "v1.2/plum.png"
// has one.
bool HasExtension(std::string_view path) {
    auto slash = path.rfind('/');
    auto dot = path.rfind('.');
    return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
}

// The comparison is case-sensitive, so "plum.PNG" is not listed. These are the same four
// extensions that LoadTexture tries.
bool IsPicture(const std::filesystem::path& p) {
    auto ext = p.extension().string();
    return ext == ".svg" || ext == ".png" || ext == ".jpg" || ext == ".bmp";
}

}  // namespace

// A path with an extension is looked up as it stands, with no fallback to another type. Otherwise
// the order of the list decides: for "plum" with {".svg", ".png"}, plum.png is asked for only if
// plum.svg is not found.
std::optional<std::filesystem::path> Resources::Resolve(std::string_view path,
                                                        std::initializer_list<std::string_view> extensions) const {
    if (!IsSafeRelative(path)) return std::nullopt;
    if (HasExtension(path)) return engine_.ResolveAsset(path);
    for (std::string_view ext : extensions)
        if (auto found = engine_.ResolveAsset(std::string(path) + std::string(ext))) return found;
    return std::nullopt;
}

// The key holds the path but not the kind, so a picture and a sound missing at one path share a
// key, also with LoadTemplate and LoadMaterial.
void Resources::Missing(std::string_view kind, std::string_view path) {
    engine_.log.ErrorOnce(std::string("RESOURCES:") + std::string(path),
                          "RESOURCES: no " + std::string(kind) + " at " + std::string(path) + " under the asset roots");
}

std::optional<std::pair<int, int>> Resources::ReadImageSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    if (file.extension() == ".png") {
        unsigned char h[24];
        // A PNG starts with an 8-byte signature, whose bytes 1 to 3 spell "PNG", then the header
        // chunk's length and type. Width follows at byte 16 and height at byte 20, so 24 bytes are
        // enough.
        if (!in.read(reinterpret_cast<char*>(h), 24) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return std::nullopt;
        // PNG integers are big-endian: bytes 00 00 02 80 give 2 * 256 + 128 = 640.
        auto be = [&](int at) { return int(h[at]) << 24 | int(h[at + 1]) << 16 | int(h[at + 2]) << 8 | int(h[at + 3]); };
        return std::pair{be(16), be(20)};
    }
    if (file.extension() != ".svg") return std::nullopt;
    std::string head(2048, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    // A file shorter than 2048 bytes ends the read early; gcount tells how much arrived, and the
    // padding zeros are cut off.
    head.resize(size_t(in.gcount()));
    auto svg = head.find("<svg");
    if (svg == std::string::npos) return std::nullopt;
    // If the closing '>' lies beyond the bytes read, substr clamps the length and the tag runs to
    // the end of head.
    std::string tag = head.substr(svg, head.find('>', svg) - svg);
    auto number = [&](const char* attribute) -> float {
        std::smatch m;
        // The leading whitespace keeps "width" from matching inside "stroke-width". Only plain or
        // px numbers match, so "100%" gives 0 and leads to the viewBox.
        std::regex re(std::string("\\s") + attribute + "\\s*=\\s*\"\\s*([0-9.]+)\\s*(px)?\\s*\"");
        return std::regex_search(tag, m, re) ? std::stof(m[1].str()) : 0.0f;
    };
    float w = number("width"), h = number("height");
    // One missing side replaces both, so width and height come from the same source. A viewBox of
    // "0 0 24 32" gives 24 by 32.
    if (w <= 0 || h <= 0) {
        std::smatch m;
        std::regex re("viewBox\\s*=\\s*\"\\s*[-0-9.]+[\\s,]+[-0-9.]+[\\s,]+([0-9.]+)[\\s,]+([0-9.]+)\\s*\"");
        if (!std::regex_search(tag, m, re)) return std::nullopt;
        w = std::stof(m[1].str());
        h = std::stof(m[2].str());
    }
    if (w <= 0 || h <= 0) return std::nullopt;
    return std::pair{int(w + 0.5f), int(h + 0.5f)};
}

std::shared_ptr<Texture> Resources::LoadTexture(std::string_view path) {
    // The key is the spelling, so "plum" and "plum.svg" become two Texture objects even when they
    // resolve to one file.
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    auto file = Resolve(path, {".svg", ".png", ".jpg", ".bmp"});
    // A miss is not cached, so a file added later is found by the next call.
    if (!file) {
        Missing("picture", path);
        return nullptr;
    }
    auto tex = std::make_shared<Texture>();
    tex->name = file->stem().string();
    tex->assetPath = std::string(path);
    tex->file = *file;
    // JPG and BMP files also take the warning branch, since ReadImageSize knows only PNG and SVG;
    // the texture is still cached and returned.
    if (auto size = ReadImageSize(*file)) {
        tex->width = size->first;
        tex->height = size->second;
    } else {
        engine_.log.Warning("RESOURCES: cannot read the size of " + file->string() + "; drawn at 64 x 64");
    }
    textures_.emplace(std::string(path), tex);
    return tex;
}

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view path, float pixelsPerUnit) {
    auto tex = LoadTexture(path);
    return tex ? Sprite::Create(tex, pixelsPerUnit) : nullptr;
}

std::vector<std::shared_ptr<Sprite>> Resources::LoadAllSprites(std::string_view folder, float pixelsPerUnit) {
    std::vector<std::shared_ptr<Sprite>> out;
    std::string dir(folder);
    while (!dir.empty() && dir.back() == '/') dir.pop_back();
    // A folder of "" or "/" is empty by now and gives an empty list, so the asset root itself
    // cannot be listed.
    if (!IsSafeRelative(dir)) return out;
    // file names from every root; a name in an earlier root hides the same name in a later one
    std::map<std::string, bool> names;
    // With an error code, opening a folder that a root lacks gives an empty iteration instead of
    // an exception.
    std::error_code ec;
    for (const auto& root : engine_.config().assetRoots) {
        for (const auto& entry : std::filesystem::directory_iterator(root / dir, ec))
            if (entry.is_regular_file(ec) && IsPicture(entry.path())) names.emplace(entry.path().filename().string(), true);
    }
    // The map has sorted the names and dropped duplicates. Each is loaded by path rather than from
    // the entry seen, so the choice of root stays with ResolveAsset and the texture cache is
    // shared.
    for (const auto& [name, unused] : names)
        if (auto s = LoadSprite(dir + "/" + name, pixelsPerUnit)) out.push_back(s);
    return out;
}

std::shared_ptr<AudioClip> Resources::LoadAudioClip(std::string_view path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    auto file = Resolve(path, {".wav", ".ogg"});
    if (!file) {
        Missing("sound", path);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = file->stem().string();
    clip->file = *file;
    if (auto info = ReadAudioFileInfo(*file)) {
        clip->length = info->length;
        clip->frequency = info->frequency;
        clip->channels = info->channels;
    } else {
        engine_.log.Warning("RESOURCES: " + file->string() + " is not a WAV or OGG file; it stays silent");
    }
    // Runs for unreadable files too, and once per cached path, because a cache hit returns
    // earlier.
    engine_.services.audio->Prepare(*clip);
    clips_.emplace(std::string(path), clip);
    return clip;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Resolve(path, {".json", ".txt"});
    if (!file) {
        Missing("text", path);
        return std::nullopt;
    }
    // Binary mode keeps line endings as they are in the file.
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Registering a path again replaces its template in place.
void Resources::RegisterTemplate(std::string path, ObjectTemplate objectTemplate) {
    templates_[std::move(path)] = std::move(objectTemplate);
}

// The pointer leads into the map, whose nodes do not move when others are added, so it survives
// later registrations. Registering the same path again changes the object it points to.
const ObjectTemplate* Resources::LoadTemplate(std::string_view path) const {
    auto it = templates_.find(path);
    if (it == templates_.end()) {
        engine_.log.ErrorOnce("RESOURCES:" + std::string(path), "RESOURCES: no template at " + std::string(path));
        return nullptr;
    }
    return &it->second;
}

void Resources::RegisterMaterial(std::string path, std::shared_ptr<Material> material) {
    materials_[std::move(path)] = std::move(material);
}

std::shared_ptr<Material> Resources::LoadMaterial(std::string_view path) const {
    auto it = materials_.find(path);
    if (it == materials_.end()) {
        engine_.log.ErrorOnce("RESOURCES:" + std::string(path), "RESOURCES: no material at " + std::string(path));
        return nullptr;
    }
    return it->second;
}

}  // namespace sundral
