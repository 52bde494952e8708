// Reading the card atlas's designer data.
#include "bonus/cards/card_atlas_file.h"

#include <fmt/format.h>

#include "bonus/cards/card_mesh.h"
#include "core/data_reader.h"
#include "core/engine.h"
#include "core/resources.h"

namespace sundral::cards {

namespace {

// Turns the JSON text of the card data into an atlas model and a stock model, or into one error
// message. LoadCardAtlasFile fetches the text and supplies a loader backed by the engine, while
// ReadCardAtlasData does the parsing and works with whatever loader it is given. The nested
// readers share one DataFault, so a failure deep inside a shape or the material is seen by the
// check at the end, and a half-filled atlas is not handed out.
std::shared_ptr<Texture> ReadTexture(ObjectReader& r, std::string_view key, const std::string& path,
                                     const TextureLoader& loadTexture) {
    auto texture = loadTexture(path);
    // a picture whose size cannot be read is not a picture the renderer can draw either
    if (!texture || texture->width <= 0 || texture->height <= 0) {
        r.Fail(key, fmt::format("the picture \"{}\" cannot be loaded", path));
        return nullptr;
    }
    return texture;
}

void ReadCorner(ObjectReader& r, std::string_view key, Vec2& out) {
    r.Vector2(key, out, true);
    if (!r.Ok()) return;
    // The array gives each coordinate an index for the error pointer: a y of 1.2 fails at i = 1,
    // so the message points to the second number of the corner.
    const float v[2] = {out.x, out.y};
    for (size_t i = 0; i < 2; ++i)
        if (v[i] < 0 || v[i] > 1)
            return void(r.fault().Set(JsonPointer(r.Path(key), i),
                                      fmt::format("must lie between 0 and 1 (a texture coordinate), found {}", v[i])));
}

void ReadMaterial(const Json& j, const std::string& pointer, CardStockModel& stock, DataFault& fault) {
    ObjectReader r(fault, j, pointer);
    std::string shader = "Unlit/Transparent";
    // The shader name has to be settled before Material::Create, while the colour and the culling
    // are read straight into the new material.
    r.String("shader", shader);
    auto material = Material::Create(shader);
    r.Colour("color", material->color);
    r.Bool("cullBack", material->cullBack);
    r.Finish();
    material->name = "Card";
    stock.DefaultMaterial = std::move(material);
}

}  // namespace

CardAtlasResult ReadCardAtlasData(std::string_view text, std::string_view fileName, const TextureLoader& loadTexture) {
    DataFault fault{std::string(fileName)};
    auto doc = ParseDataText(text, fault);
    if (!doc) return {std::nullopt, fault.message};

    CardAtlasData data{std::make_shared<CardAtlasModel>(), std::make_shared<CardStockModel>()};
    ObjectReader r(fault, *doc);
    std::string defaultTexturePath;
    r.String("texture", defaultTexturePath);
    std::shared_ptr<Texture> defaultTexture;
    // Loaded once and shared, so shapes without a picture of their own hold the same Texture
    // object and land in one sub-mesh when a card is built.
    if (r.Ok() && !defaultTexturePath.empty()) defaultTexture = ReadTexture(r, "texture", defaultTexturePath, loadTexture);

    r.Array("shapes", true, [&](const Json& j, const std::string& pointer) {
        ObjectReader s(fault, j, pointer);
        CardShape shape;
        s.String("Id", shape.Id, true);
        std::string path;
        s.String("texture", path);
        if (!s.Ok()) return;
        if (!path.empty())
            shape.Image = ReadTexture(s, "texture", path, loadTexture);
        else if (defaultTexture)
            shape.Image = defaultTexture;
        else
            s.Fail("texture", "is missing (and the file names no texture for every shape)");
        ReadCorner(s, "Min", shape.Min);
        ReadCorner(s, "Max", shape.Max);
        s.Finish();
        // A picture that failed to load leaves Image null but has also set the fault, so such a
        // shape is not stored.
        if (s.Ok()) data.atlas->ShapeList.push_back(std::move(shape));
    });

    if (const Json* j = r.Find("stock", true)) {
        ObjectReader s(fault, *j, r.Path("stock"));
        CardStockModel& stock = *data.stock;
        s.Int("Smooth", stock.Smooth);
        // A two-sided card has four fans on each side, so a Smooth of 10 costs 80 extra vertices
        // per card.
        if (s.Ok() && stock.Smooth > kMaxSmooth)
            s.Fail("Smooth", fmt::format("must be at most {} (each unit adds a vertex to each of the eight corner "
                                         "fans), found {}",
                                         kMaxSmooth, stock.Smooth));
        s.String("Paper", stock.Paper);
        s.String("Back", stock.Back);
        s.Vector2("Size", stock.Size, true);
        s.Float("CornerSize", stock.CornerSize);
        s.Vector2("Border", stock.Border);
        s.Bool("TwoSided", stock.TwoSided);
        if (const Json* m = s.Find("material", true)) ReadMaterial(*m, s.Path("material"), stock, fault);
        s.Finish();
    }
    r.Finish();
    if (!fault.Ok()) return {std::nullopt, fault.message};
    return {std::move(data), {}};
}

CardAtlasResult LoadCardAtlasFile(Engine& engine, std::string_view assetPath) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
    // taken; "config/cards.json" gives "cards.json".
    const std::string fileName(assetPath.substr(assetPath.find_last_of('/') + 1));
    auto& resources = engine.Module<Resources>();
    auto text = resources.LoadText(assetPath);
    if (!text) return {std::nullopt, fileName + ": the file cannot be read"};
    // The captures may be references because ReadCardAtlasData uses the loader only during this
    // call and does not keep it.
    return ReadCardAtlasData(*text, fileName, [&](std::string_view path) -> std::shared_ptr<Texture> {
        // a missing file is the loader's fault to report, not the resource cache's
        if (!engine.ResolveAsset(path)) return nullptr;
        return resources.LoadTexture(path);
    });
}

}  // namespace sundral::cards
