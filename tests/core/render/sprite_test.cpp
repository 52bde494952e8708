// Sprite world bounds and the resource loader: picture sizes from files, folder loads, missing assets.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "core/resources.h"
#include "core/sprite.h"
#include "tests/support/scene_harness.h"

namespace sundral {
namespace {

using test::SceneHarness;

// Sets only the size, with no file and no pixels, because the bounds tests need nothing more than
// a width and a height.
std::shared_ptr<Texture> TextureOf(int w, int h) {
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    return t;
}

// With the pivot at (0, 0) the position is the lower-left corner, so (3, 1) runs to (3 + 2, 1 +
// 1). The scaled case has half sizes 1 and 0.5, times 2 and 3, giving 2 and 1.5 either side of the
// centre.
TEST(SpriteRenderer, WorldBoundsComeFromPixelsPerUnitPivotAndTransform) {
    struct Case {
        const char* name;
        Vec2 pivot;
        Vec3 position, scale;
        Vec3 min, max;
    };
    // a 200 x 100 pixel picture at 100 pixels per unit is 2 x 1 units
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0, 0, 0}, {1, 1, 1}, {-1, -0.5f, 0}, {1, 0.5f, 0}},
        {"bottom-left pivot", {0, 0}, {3, 1, 0}, {1, 1, 1}, {3, 1, 0}, {5, 2, 0}},
        {"scaled", {0.5f, 0.5f}, {0, 0, 2}, {2, 3, 1}, {-2, -1.5f, 2}, {2, 1.5f, 2}},
    };
    for (const Case& c : cases) {
        SceneHarness h;
        SpriteRenderer* sr = nullptr;
        h.LoadScene("S", [&](Scene& s) {
            GameObject& o = s.CreateObject("Sprite");
            o.transform.localPosition = c.position;
            o.transform.localScale = c.scale;
            sr = &o.AddComponent<SpriteRenderer>();
            sr->sprite = Sprite::Create(TextureOf(200, 100), 100, c.pivot);
        });
        Bounds b = sr->bounds();
        Vec3 lo = b.min(), hi = b.max();
        EXPECT_NEAR(Vec3::Distance(lo, c.min), 0, 1e-5) << c.name << " min";
        EXPECT_NEAR(Vec3::Distance(hi, c.max), 0, 1e-5) << c.name << " max";
    }
}

// A quarter turn about z makes the 2 x 1 unit picture 1 wide and 2 high, so the half sizes become
// 0.5 and 1.
TEST(SpriteRenderer, ARotatedSpriteIsBoundedByItsTurnedCorners) {
    SceneHarness h;
    SpriteRenderer* sr = nullptr;
    h.LoadScene("S", [&](Scene& s) {
        GameObject& o = s.CreateObject("Sprite");
        o.transform.SetLocalEulerAngles({0, 0, 90});
        sr = &o.AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::Create(TextureOf(200, 100), 100);
    });
    EXPECT_NEAR(sr->bounds().extents.x, 0.5f, 1e-5);
    EXPECT_NEAR(sr->bounds().extents.y, 1.0f, 1e-5);
}

// The process id in the folder name keeps test processes running at the same time out of each
// other's files. The engine is made last in SetUp, once the pictures exist.
struct AssetFolder : ::testing::Test {
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("sundral-assets-" + std::to_string(::getpid()));
    std::unique_ptr<Engine> engine;
    void SetUp() override {
        std::filesystem::create_directories(root / "skins");
        // Written before a.svg, so the name order the folder test expects is not simply the order
        // of creation.
        Write("skins/b.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120px\" height=\"60\"></svg>");
        // Has no width or height, so 300 x 150 can come only from the last two viewBox numbers.
        Write("skins/a.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 300 150\"></svg>");
        // Must be left out of the folder load, which expects exactly two sprites.
        Write("skins/notes.txt", "not a picture");
        EngineConfig config;
        config.logToStderr = false;
        config.assetRoots = {root};
        engine = std::make_unique<Engine>(config);
    }
    void TearDown() override {
        // The engine goes first, so it never outlives the folder it was given as its asset root.
        engine.reset();
        std::filesystem::remove_all(root);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // engine reads it. The subfolder must exist already, as a stream creates none.
    void Write(const char* path, const char* text) { std::ofstream(root / path) << text; }
};

TEST_F(AssetFolder, PictureSizesAreReadFromTheSvgSizeOrItsViewBox) {
    auto& res = engine->Module<Resources>();
    // The name may omit its extension, and both "120px" and "60" are read as numbers.
    auto b = res.LoadTexture("skins/b");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->width, 120);
    EXPECT_EQ(b->height, 60);
    auto a = res.LoadTexture("skins/a.svg");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->width, 300);
    EXPECT_EQ(a->height, 150);
    // Compares pointers: the second load must give the very same texture, not an equal one.
    EXPECT_EQ(res.LoadTexture("skins/a.svg"), a) << "loads are cached";
}

TEST_F(AssetFolder, LoadingAllSpritesOfAFolderGivesItsPicturesInNameOrder) {
    auto sprites = engine->Module<Resources>().LoadAllSprites("skins");
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0]->name, "a");
    EXPECT_EQ(sprites[1]->name, "b");
}

TEST_F(AssetFolder, AMissingOrUnsafePathIsLoggedOnceAndGivesNothing) {
    auto& res = engine->Module<Resources>();
    EXPECT_EQ(res.LoadSprite("skins/none"), nullptr);
    EXPECT_EQ(res.LoadSprite("skins/none"), nullptr);
    EXPECT_EQ(engine->log.Count("no picture at skins/none"), 1u);
    // Neither climbing out of the root nor an absolute path gives a picture; a folder load answers
    // with an empty list.
    EXPECT_EQ(res.LoadTexture("../etc/passwd"), nullptr);
    EXPECT_EQ(res.LoadTexture("/etc/passwd"), nullptr);
    EXPECT_TRUE(res.LoadAllSprites("../").empty());
}

}  // namespace
}  // namespace sundral
