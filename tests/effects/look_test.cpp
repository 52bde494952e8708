// RandomLook's picks from the shared generator on the renderer's own material copy, and
// ChangeSortingOrder lifting a mesh or a 3D text label over a sprite of order 15.
#include <gtest/gtest.h>

#include <set>

#include "core/camera.h"
#include "core/mesh.h"
#include "core/resources.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "effects/change_sorting_order.h"
#include "effects/random_look.h"
#include "platform/sdl/sdl_surface_backend.h"
#include "tests/support/scene_harness.h"

namespace sundral {
namespace {

using test::SceneHarness;

// The name is what tells one pick from another; no pixels are needed.
std::shared_ptr<Texture> NamedTexture(std::string name) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    return t;
}

// The fixed seed makes the 60 objects draw the same picks on every run, so asking that each preset
// turns up cannot fail by chance.
TEST(RandomLook, OverManyObjectsEveryPresetIsReachedAndEachObjectKeepsItsOwnLook) {
    SceneHarness h({.seed = 7});
    // One material handed to all 60 renderers, so a write to it by any of them would show in the
    // checks at the end.
    auto shared = Material::Create("Unlit/Transparent");
    std::vector<MeshRenderer*> renderers;
    const std::vector<Color> presets{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    const std::vector<std::shared_ptr<Texture>> textures{NamedTexture("a"), NamedTexture("b"), NamedTexture("c")};
    const auto other = Material::Create("Sprites/Default");
    h.LoadScene("Looks", [&](Scene& s) {
        for (int i = 0; i < 60; ++i) {
            GameObject& o = s.CreateObject("Tile " + std::to_string(i));
            auto& r = o.AddComponent<MeshRenderer>();
            r.SetSharedMaterial(shared);
            renderers.push_back(&r);
            auto& look = o.AddComponent<RandomLook>();
            // Even objects pick between the two materials and odd ones stay on the shared one, so
            // the Sprites/Default shader can come only from a material pick.
            look.randommaterial = i % 2 == 0;
            look.materials = {shared, other};
            look.randomtexture = true;
            look.textures = textures;
            look.randomcolor = true;
            look.colors = presets;
        }
    });
    h.Step();
    std::set<std::string> texturesSeen;
    // The channels go in as a tuple, which std::set can order; three presets must leave exactly
    // three entries.
    std::set<std::tuple<float, float, float>> coloursSeen;
    std::set<std::string> shadersSeen;
    for (MeshRenderer* r : renderers) {
        // Checked before the texture and colour are read: a renderer still holding the shared
        // pointer would mean that its look had been written for every object.
        ASSERT_NE(r->sharedMaterial(), shared.get()) << "texture and colour went to the renderer's own copy";
        texturesSeen.insert(r->sharedMaterial()->mainTexture->name);
        const Color c = r->sharedMaterial()->color;
        coloursSeen.insert({c.r, c.g, c.b});
        shadersSeen.insert(r->sharedMaterial()->shader);
    }
    EXPECT_EQ(texturesSeen, (std::set<std::string>{"a", "b", "c"}));
    EXPECT_EQ(coloursSeen.size(), 3u);
    EXPECT_EQ(shadersSeen.size(), 2u) << "both materials were picked";
    EXPECT_EQ(shared->mainTexture, nullptr) << "the shared material is untouched";
    EXPECT_EQ(shared->color, Color::White());
    // The second material was also in the lists, so it too must come through without a texture of
    // its own.
    EXPECT_EQ(other->mainTexture, nullptr);
}

TEST(RandomLook, EmptyListsChangeNothingAndTheRandomColourIsOpaque) {
    SceneHarness h({.seed = 3});
    auto shared = Material::Create("Unlit/Transparent");
    MeshRenderer *plain = nullptr, *coloured = nullptr;
    h.LoadScene("Looks", [&](Scene& s) {
        // Both objects have the material and texture picks switched on with empty lists; they
        // differ only in the colour pick. The returned pointer is to a component owned by the
        // scene.
        auto make = [&](std::string name, bool colour) -> MeshRenderer* {
            GameObject& o = s.CreateObject(std::move(name));
            auto& r = o.AddComponent<MeshRenderer>();
            r.SetSharedMaterial(shared);
            auto& look = o.AddComponent<RandomLook>();
            look.randommaterial = look.randomtexture = true;
            look.randomcolor = colour;
            return &r;
        };
        plain = make("Plain", false);
        coloured = make("Coloured", true);
    });
    h.Step();
    // Compares pointers, so it also shows that no copy of the material was made when there was
    // nothing to change.
    EXPECT_EQ(plain->sharedMaterial(), shared.get()) << "nothing to pick from: the renderer keeps its material";
    // No presets were given, so this colour comes from the generator itself. It needs a copy of
    // the material, or the plain object would change colour too.
    const Color c = coloured->sharedMaterial()->color;
    EXPECT_NE(coloured->sharedMaterial(), shared.get());
    EXPECT_FLOAT_EQ(c.a, 1);
    // White is what a fresh material has, so any other colour shows that the pick was applied.
    EXPECT_FALSE(c.r == 1 && c.g == 1 && c.b == 1);
}

TEST(ChangeSortingOrder, AMeshLiftedToSixteenIsDrawnOverASpriteOfFifteenAndALabelIsLiftedToo) {
    // A square screen with an orthographic half height of 1 shows 2 by 2 units, 50 pixels to the
    // unit, with the origin at pixel (50, 50).
    SceneHarness h({.screen = {100, 100}});
    auto backend = SdlSurfaceBackend::Create(h.engine(), 100, 100);
    ASSERT_TRUE(backend);
    h.engine().SetBackend(backend);
    TextMesh* label = nullptr;
    h.LoadScene("Sorting", [&](Scene& s) {
        GameObject& cam = s.CreateObject("Camera");
        cam.transform.localPosition = {0, 0, -10};
        auto& camera = cam.AddComponent<Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 1;
        camera.backgroundColor = Color::Black();
        // a green square at order 15, larger than the view
        GameObject& under = s.CreateObject("Under");
        auto sprite = Sprite::Create(nullptr, 10);
        // At 10 pixels to the unit a 40 pixel square is 4 units wide, twice the view, so the green
        // covers the centre pixel.
        sprite->rect = {0, 0, 40, 40};
        auto& picture = under.AddComponent<SpriteRenderer>();
        picture.sprite = sprite;
        picture.color = {0, 1, 0, 1};
        picture.sortingOrder = 15;
        // a red quad at order 0, nearer the camera's back, lifted by the effect
        GameObject& over = s.CreateObject("Over");
        // The camera stands at z -10, so the quad is 11 away and the sprite 10. Both its depth and
        // its own order of 0 would leave it under the sprite, and only the lift to 16 can bring it
        // on top.
        over.transform.localPosition = {0, 0, 1};
        auto mesh = std::make_shared<Mesh>();
        // Corners run clockwise from the top left. The uv and colour lists follow the same order,
        // one entry to a vertex, and the two triangles share the diagonal from corner 0 to corner
        // 2.
        mesh->vertices = {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}};
        mesh->uv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        mesh->colors = {Color::White(), Color::White(), Color::White(), Color::White()};
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        // Has to follow the vertices, since the bounds are worked out from them.
        mesh->RecalculateBounds();
        over.AddComponent<MeshFilter>().mesh = mesh;
        auto& renderer = over.AddComponent<MeshRenderer>();
        renderer.SetSharedMaterial(Material::Create("Unlit/Transparent"));
        renderer.material().color = {1, 0, 0, 1};
        over.AddComponent<ChangeSortingOrder>();
        GameObject& text = s.CreateObject("Label");
        label = &text.AddComponent<TextMesh>();
        // The label is given no mesh renderer here; the effect has to find the text mesh and raise
        // that component's own order.
        text.AddComponent<ChangeSortingOrder>();
    });
    h.engine().Step(1.0f / 60.0f, true);
    // Both shapes cover this pixel, so it shows which was drawn last. Asking for little green as
    // well as much red rules out a blend of the two.
    const Color centre = backend->PixelAt(50, 50);
    EXPECT_GT(centre.r, 0.9f) << "the quad at 16 is on top";
    EXPECT_LT(centre.g, 0.1f);
    EXPECT_EQ(label->sortingOrder, 16);
}

TEST(ChangeSortingOrder, WithoutAMeshRendererItLogsOneLineAndDoesNothing) {
    SceneHarness h;
    SpriteRenderer* sprite = nullptr;
    h.LoadScene("Sorting", [&](Scene& s) {
        GameObject& o = s.CreateObject("Sprite Only");
        sprite = &o.AddComponent<SpriteRenderer>();
        // Neither 0 nor 16, so both a reset and a lift would be noticed.
        sprite->sortingOrder = 3;
        o.AddComponent<ChangeSortingOrder>();
    });
    h.Step(3);
    EXPECT_EQ(sprite->sortingOrder, 3) << "a sprite is not a mesh renderer";
    // Three frames and one line: the message is logged once, not on every frame.
    EXPECT_EQ(h.log().Count("ChangeSortingOrder on Sprite Only has no mesh renderer"), 1u);
}

}  // namespace
}  // namespace sundral
