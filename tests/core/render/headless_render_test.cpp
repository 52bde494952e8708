// The off-screen software renderer: a tiny scene drawn headless has the expected colours at known
// points (letterbox bars, camera background, a line, a sprite panel, a GUI box, depth order).
#include <gtest/gtest.h>

#include "core/camera.h"
#include "core/gui.h"
#include "core/line_renderer.h"
#include "core/mesh.h"
#include "core/sprite.h"
#include "platform/sdl/sdl_surface_backend.h"
#include "tests/support/scene_harness.h"

namespace sundral {
namespace {

using test::SceneHarness;

class BoxProbe final : public Behaviour {
public:
    void OnGUI() override {
        Gui& gui = engine().Module<Gui>();
        // Starting from the empty style and setting only a fill gives a flat green area, with
        // nothing of the skin in the sampled pixel.
        GUIStyle plain = GUIStyle::None();
        plain.normal.fill = {0, 1, 0, 1};
        gui.Box({10, 10, 40, 40}, "", plain);
    }
    std::string_view ClassName() const override { return "BoxProbe"; }
};

// The tolerance covers the rounding to 8-bit channels, where one step is about 0.004. Alpha is not
// compared.
void ExpectColour(Color got, Color want, const char* where) {
    EXPECT_NEAR(got.r, want.r, 0.02) << where;
    EXPECT_NEAR(got.g, want.g, 0.02) << where;
    EXPECT_NEAR(got.b, want.b, 0.02) << where;
}

TEST(HeadlessRenderer, ACameraThatALaterOpaqueCameraCoversIsNotDrawn) {
    SceneHarness h({.screen = {200, 200}});
    auto backend = SdlSurfaceBackend::Create(h.engine(), 200, 200);
    ASSERT_TRUE(backend);
    h.engine().SetBackend(backend);
    Camera* top = nullptr;
    h.LoadScene("Two cameras", [&](Scene& s) {
        Camera& under = s.CreateObject("Under").AddComponent<Camera>();
        // Cameras are drawn in rising order of depth, so this one comes first and the other is
        // painted over it.
        under.depth = -1;
        // At this aspect the view is a column 100 pixels wide in the 200 pixel screen, well inside
        // what the top camera covers.
        under.aspect = 0.5f;
        top = &s.CreateObject("Top").AddComponent<Camera>();
        top->backgroundColor = {0, 0, 1, 1};
    });
    h.engine().Step(1.0f / 60.0f, true);
    EXPECT_EQ(backend->painter().camerasDrawn(), 1) << "the full-screen solid camera hides the one under it";
    ExpectColour(backend->PixelAt(100, 100), {0, 0, 1, 1}, "the top camera's background");

    // The top view is now 50 pixels wide and leaves parts of the 100 pixel column beneath it in
    // sight, so both must be drawn.
    top->aspect = 0.25f;  // now narrower than the camera under it
    h.engine().Step(1.0f / 60.0f, true);
    EXPECT_EQ(backend->painter().camerasDrawn(), 2);
    top->aspect = 0;
    // The top camera fills the screen again but paints no background, so the picture under it
    // stays visible and cannot be skipped.
    top->clearFlags = CameraClearFlags::Depth;
    h.engine().Step(1.0f / 60.0f, true);
    EXPECT_EQ(backend->painter().camerasDrawn(), 2) << "a camera that clears only depth hides nothing";
}

TEST(HeadlessRenderer, ATinySceneHasTheExpectedColoursAtKnownPoints) {
    SceneHarness h({.screen = {200, 200}});
    auto backend = SdlSurfaceBackend::Create(h.engine(), 200, 200);
    ASSERT_TRUE(backend);
    h.engine().SetBackend(backend);
    h.LoadScene("Tiny", [](Scene& s) {
        GameObject& cam = s.CreateObject("Camera");
        cam.transform.localPosition = {0, 0, -10};
        Camera& c = cam.AddComponent<Camera>();
        // Ten units fill 200 pixels, so a unit is 20 pixels and the view is 5 units wide. The
        // sample points below follow from this.
        c.orthographicSize = 5;
        c.aspect = 0.5f;  // 100 x 200 view centred in 200 x 200: bars 50 px wide
        c.backgroundColor = {0, 0, 1, 1};
        // a horizontal red line 1 unit wide through the middle
        auto& line = s.CreateObject("Line").AddComponent<LineRenderer>();
        // The line is 10 units long, twice the width of the view. It would run into the bars if
        // the view did not cut it off.
        line.positions = {{-5, 0, 0}, {5, 0, 0}};
        line.SetWidth(1, 1);
        line.SetColors({1, 0, 0, 1}, {1, 0, 0, 1});
        // two untextured sprites (drawn as plain panels) overlapping at (0, 3): the higher order wins
        for (int order : {2, 1}) {
            // The panel with the higher order is created first, so drawing in order of creation
            // would leave the green one on top.
            GameObject& o = s.CreateObject("Panel");
            o.transform.localPosition = {0, 3, 0};
            auto& sr = o.AddComponent<SpriteRenderer>();
            sr.sprite = Sprite::Create(nullptr, 64);
            sr.sortingOrder = order;
            sr.color = order == 2 ? Color{1, 1, 1, 1} : Color{0, 1, 0, 1};
        }
        s.CreateObject("Gui").AddComponent<BoxProbe>();
    });
    h.engine().Step(1.0f / 60.0f, true);
    ASSERT_EQ(backend->drawnFrames(), 1u);
    // This point is at the height of the red line but inside the left bar, so it also shows that
    // the world is not drawn outside the view.
    ExpectColour(backend->PixelAt(20, 100), Color::Black(), "letterbox bar");
    // Pixels are counted from the top: 180 is 80 pixels, or 4 units, below the centre and clear of
    // the line. The panels' centre, 3 units up, is at 100 - 60 = 40.
    ExpectColour(backend->PixelAt(100, 180), {0, 0, 1, 1}, "camera background");
    // The line is 1 unit wide and so covers 10 pixels on either side of row 100.
    ExpectColour(backend->PixelAt(100, 100), {1, 0, 0, 1}, "line");
    // the panel is drawn at 0.6 of its tint (r, g) and 0.7 (b)
    ExpectColour(backend->PixelAt(100, 40), {0.6f, 0.6f, 0.7f, 1}, "white panel over the green one");
    // The point lies in the left bar, which shows that the GUI covers the whole screen and is not
    // held to the camera's view.
    ExpectColour(backend->PixelAt(30, 30), {0, 1, 0, 1}, "GUI box over the world");
}

// One quad wound clockwise as seen from +z, so from the camera at -z it shows its back.
std::shared_ptr<Mesh> AwayFacingQuad() {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}};
    mesh->colors.assign(4, Color{1, 1, 0, 1});
    // The two triangles share the diagonal from corner 1 to corner 3 and turn the same way. If one
    // were reversed, culling would remove only half of the quad.
    mesh->SetTriangles({1, 0, 3, 1, 3, 2});
    return mesh;
}

TEST(HeadlessRenderer, PerspectiveMeshesShowTheirFrontAndCullBackFacesOnlyWhenTheMaterialAsks) {
    struct Case {
        const char* name;
        bool cube;
        bool cull;
        Color centre;
    };
    // The cube shows that culling keeps faces turned to the camera. The two quad cases differ only
    // in the cull flag, so the flag alone decides between the black background and the yellow
    // face.
    const Case cases[] = {
        {"cube front face", true, true, {0.95f, 0.75f, 0.2f, 1}},
        {"away-facing quad, culled", false, true, Color::Black()},
        {"away-facing quad, not culled", false, false, {1, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SceneHarness h({.screen = {100, 100}});
        auto backend = SdlSurfaceBackend::Create(h.engine(), 100, 100);
        ASSERT_TRUE(backend);
        h.engine().SetBackend(backend);
        h.LoadScene("Mesh", [&](Scene& s) {
            GameObject& cam = s.CreateObject("Camera");
            cam.transform.localPosition = {0, 0, -5};
            Camera& camera = cam.AddComponent<Camera>();
            camera.orthographic = false;
            camera.backgroundColor = Color::Black();
            GameObject& o = s.CreateObject("Mesh");
            o.AddComponent<MeshFilter>().mesh = c.cube ? Mesh::Cube(2) : AwayFacingQuad();
            // An unlit material keeps lighting out of the expected colours.
            auto mat = Material::Create("Unlit/Color");
            mat->cullBack = c.cull;
            o.AddComponent<MeshRenderer>().SetSharedMaterial(mat);
        });
        h.engine().Step(1.0f / 60.0f, true);
        ExpectColour(backend->PixelAt(50, 50), c.centre, c.name);
        // The corner must stay background in every case, so a mesh drawn too large fails even if
        // its centre has the right colour.
        ExpectColour(backend->PixelAt(1, 1), Color::Black(), c.name);
    }
}

}  // namespace
}  // namespace sundral
