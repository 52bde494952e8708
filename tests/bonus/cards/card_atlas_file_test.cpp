// The card atlas's designer data: the shipped file loads whole, and a broken one is refused with
// the file and field named, while repairable numbers and missing standard ids get through.
#include <gtest/gtest.h>

#include <string>

#include "bonus/cards/card_atlas_file.h"
#include "bonus/cards/card_mesh.h"
#include "bonus/cards/card_model.h"
#include "core/log.h"
#include "tests/support/scene_harness.h"

namespace sundral::test {
namespace {

using cards::CardAtlasResult;

// Textures "good.svg" and "other.svg" load; anything else does not.
std::shared_ptr<Texture> FakeTexture(std::string_view path) {
    // A null result stands for a picture that cannot be loaded; the refusal cases below rely on it
    // with "missing.svg" and "gone.png".
    if (path != "good.svg" && path != "other.svg") return nullptr;
    auto t = std::make_shared<Texture>();
    // The path is how the tests tell which picture a shape was given; no pixels are ever filled
    // in.
    t->assetPath = std::string(path);
    t->width = 2048;
    t->height = 1024;
    return t;
}

// Wraps the parts into a whole document: `shapes` is a comma-separated list of objects without the
// brackets, `stock` a list of fields without the braces. The file-level texture is always
// "good.svg", so a test of a missing one has to write its document out in full.
std::string Doc(const std::string& shapes, const std::string& stock) {
    return R"({"texture": "good.svg", "shapes": [)" + shapes + R"(], "stock": {)" + stock + "}}";
}

// Paper names no texture and falls back to the file's, while Back names its own. No suit or rank
// is defined, which the last test depends on.
const std::string kShapes =
    R"({"Id": "Paper", "Min": [0, 0], "Max": [0.1, 0.1]}, {"Id": "Back", "texture": "other.svg", "Min": [0.1, 0], "Max": [1, 1]})";
const std::string kStock =
    R"("Smooth": 2, "Paper": "Paper", "Back": "Back", "Size": [2.5, 3.5], "CornerSize": 0.25, "Border": [0.25, 0.25],
       "TwoSided": true, "material": {"shader": "Unlit/Transparent", "cullBack": true})";

TEST(CardAtlasFile, TheShippedFileLoadsEveryStandardShapeOnOneTexture) {
    SceneHarness h;
    CardAtlasResult r = cards::LoadCardAtlasFile(h.engine());
    ASSERT_TRUE(r.data) << r.error;
    const auto& atlas = *r.data->atlas;
    // Collects the ids a standard deck needs: the two sides, the suit symbols, the rank texts, and
    // a jack, queen and king for each court prefix. A new suit, rank or prefix in those lists is
    // then demanded of the shipped file without a change here.
    std::vector<std::string> ids = {"Paper", "Back"};
    for (auto s : cards::kStandardSuits) ids.emplace_back(s);
    for (auto t : cards::kStandardRanks) ids.emplace_back(t);
    for (auto p : cards::kCourtPrefixes)
        for (auto c : {"Jack", "Queen", "King"}) ids.push_back(std::string(p) + c);
    for (const auto& id : ids) {
        const cards::CardShape* s = atlas.FindById(id);
        ASSERT_NE(s, nullptr) << id;
        // Compares the texture objects, not their paths: loading the same picture twice would
        // fail.
        EXPECT_EQ(s->Image, atlas.ShapeList[0].Image) << id << ": paper, back and faces share one texture";
        // Strictly less, since a shape with no width or height would show nothing on the card.
        EXPECT_LT(s->Min.x, s->Max.x) << id;
        EXPECT_LT(s->Min.y, s->Max.y) << id;
    }
    const auto& stock = *r.data->stock;
    ASSERT_TRUE(stock.DefaultMaterial);
    EXPECT_TRUE(stock.DefaultMaterial->cullBack) << "front and back lie in one plane";
    EXPECT_EQ(stock.Paper, "Paper");
    EXPECT_TRUE(stock.TwoSided);
}

TEST(CardAtlasFile, ReadsShapesAndStock) {
    // The text, the name used in error messages and the texture loader are all passed in, so this
    // reads no file from disk.
    CardAtlasResult r = cards::ReadCardAtlasData(Doc(kShapes, kStock), "cards.json", FakeTexture);
    ASSERT_TRUE(r.data) << r.error;
    const auto& atlas = *r.data->atlas;
    ASSERT_EQ(atlas.ShapeList.size(), 2u);
    EXPECT_EQ(atlas.ShapeList[0].Image->assetPath, "good.svg") << "the file's texture";
    EXPECT_EQ(atlas.ShapeList[1].Image->assetPath, "other.svg") << "a shape's own texture";
    // 0.1 has no exact binary form, so the expected value is the float nearest to it. The sizes
    // below, such as 2.5 and 0.25, are exact.
    EXPECT_EQ(atlas.ShapeList[1].Min, Vec2(0.1f, 0));
    const auto& stock = *r.data->stock;
    EXPECT_EQ(stock.Smooth, 2);
    EXPECT_EQ(stock.Size, Vec2(2.5f, 3.5f));
    EXPECT_EQ(stock.Border, Vec2(0.25f, 0.25f));
    EXPECT_EQ(stock.DefaultMaterial->shader, "Unlit/Transparent");
}

TEST(CardAtlasFile, RefusesWhatACardCannotBeBuiltFromWithTheFieldNamed) {
    // Each error reads as file name, path to the field, then the reason. List positions count from
    // 0, so /shapes/0/Max/1 is the y of the first shape's Max. Smooth is tried at 65, just past
    // the limit, and at 2000000000, which still fits a 32-bit int and so reaches the same range
    // check. The cut-off document is 12 bytes long, so its error at byte 13 is just past the end.
    const struct {
        std::string doc;
        std::string error;
    } cases[] = {
        {R"({"texture": "missing.svg", "shapes": [], "stock": {"Size": [1, 1], "material": {}}})",
         "cards.json:/texture: the picture \"missing.svg\" cannot be loaded"},
        {Doc(R"({"Id": "Paper", "texture": "gone.png", "Min": [0, 0], "Max": [1, 1]})", kStock),
         "cards.json:/shapes/0/texture: the picture \"gone.png\" cannot be loaded"},
        {Doc(R"({"Id": "Paper", "Min": [0, 0], "Max": [1, 1.5]})", kStock),
         "cards.json:/shapes/0/Max/1: must lie between 0 and 1 (a texture coordinate), found 1.5"},
        {Doc(R"({"Id": "Paper", "Min": [-0.25, 0], "Max": [1, 1]})", kStock),
         "cards.json:/shapes/0/Min/0: must lie between 0 and 1 (a texture coordinate), found -0.25"},
        {Doc(kShapes, R"("Smooth": 65, "Size": [1, 1], "material": {})"),
         "cards.json:/stock/Smooth: must be at most 64 (each unit adds a vertex to each of the eight corner fans), "
         "found 65"},
        {Doc(kShapes, R"("Smooth": 2000000000, "Size": [1, 1], "material": {})"),
         "cards.json:/stock/Smooth: must be at most 64 (each unit adds a vertex to each of the eight corner fans), "
         "found 2000000000"},
        {Doc(kShapes, R"("Size": [1, 1], "material": {}, "Radius": 2)"), "cards.json:/stock/Radius: is not a field of this record"},
        {Doc(kShapes, R"("Size": [1, 1])"), "cards.json:/stock/material: is missing"},
        {Doc(R"({"Min": [0, 0], "Max": [1, 1]})", kStock), "cards.json:/shapes/0/Id: is missing"},
        {R"({"shapes": [{"Id": "Paper", "Min": [0, 0], "Max": [1, 1]}], "stock": {"Size": [1, 1], "material": {}}})",
         "cards.json:/shapes/0/texture: is missing (and the file names no texture for every shape)"},
        {"{\"shapes\": [", "cards.json:/: is not valid JSON (byte 13)"},
    };
    for (const auto& c : cases) {
        CardAtlasResult r = cards::ReadCardAtlasData(c.doc, "cards.json", FakeTexture);
        EXPECT_FALSE(r.data) << c.doc;
        // The whole message is compared, so rewording an error in the reader means changing it
        // here too.
        EXPECT_EQ(r.error, c.error) << c.doc;
    }
}

TEST(CardAtlasFile, RepairableNumbersAndMissingStandardShapesAreNotRefused) {
    // the stock repairs these when a card is built; the build logs the shapes it lacks
    CardAtlasResult r = cards::ReadCardAtlasData(
        Doc(kShapes, R"("Smooth": -4, "Paper": "Paper", "Back": "", "Size": [0, 0], "CornerSize": 9, "material": {})"),
        "cards.json", FakeTexture);
    // Reading succeeds with the odd numbers in place; the checks after the build look at what they
    // were repaired to.
    ASSERT_TRUE(r.data) << r.error;
    Log log;
    log.SetEchoToStderr(false);
    // The definition is given the same stock object that `r.data` holds, which is why the repairs
    // can be read back from there. Its text "A" and symbol "Heart" are both absent from the atlas.
    auto def = std::make_shared<cards::CardDef>(r.data->atlas, r.data->stock, "A", "Heart", 1);
    std::shared_ptr<Material> lastMat;
    auto built = cards::BuildCardMesh(def.get(), lastMat, log);
    ASSERT_TRUE(built) << "paper is there: the card is built";
    // A negative Smooth is raised to 0, as -4 is here.
    EXPECT_EQ(r.data->stock->Smooth, 0);
    EXPECT_EQ(r.data->stock->Size, Vec2(0.01f, 0.01f));
    // The corner of 9 comes down to 0.0025, a quarter of the repaired side of 0.01. Size must
    // therefore be repaired before CornerSize: limiting the corner by the file's size of 0 would
    // leave 0.
    EXPECT_FLOAT_EQ(r.data->stock->CornerSize, 0.0025f);
    EXPECT_TRUE(log.Contains("Back must be set to a valid shape from your atlas."));
    // Missing symbol and text shapes are only logged, and the mesh is still built without them.
    EXPECT_TRUE(log.Contains("Symbol shape 'Heart' is not defined in atlas."));
    EXPECT_TRUE(log.Contains("Text shape 'A' is not defined in atlas."));
}

}  // namespace
}  // namespace sundral::test
