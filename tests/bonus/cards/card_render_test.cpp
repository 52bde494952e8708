// Cards as the software renderer draws them: the index at the top left (the camera's frame is
// the cards' own, so nothing reads mirrored), the suit colours, the back when turned, and the
// gallery scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "bonus/cards/card.h"
#include "bonus/cards/card_atlas_file.h"
#include "bonus/cards/card_gallery.h"
#include "bonus/cards/card_kit.h"
#include "core/camera.h"
#include "core/engine.h"
#include "core/mesh.h"
#include "platform/sdl/sdl_surface_backend.h"
#include "tests/support/scene_harness.h"

namespace sundral::test {
namespace {

using cards::Card;

// Count multiplies its fractions by these, so the surface must be created with the same size.
constexpr int kWidth = 250, kHeight = 350;

// The counters overlap: a pixel counted as black is also counted as dark, because 0.06 lies below
// 0.2 on each channel.
struct Pixels {
    int red = 0, dark = 0, black = 0, paper = 0, violet = 0;
};

// What the pixels of a rectangle (fractions of the surface, origin top-left) show.
Pixels Count(const SdlSurfaceBackend& b, float x0, float y0, float x1, float y1) {
    Pixels p;
    // Bounds are cut to whole pixels and the upper one is excluded. For x from 0.05 to 0.3, 12.5
    // becomes 12 and the last column is 74.
    for (int y = int(y0 * kHeight); y < int(y1 * kHeight); ++y)
        for (int x = int(x0 * kWidth); x < int(x1 * kWidth); ++x) {
            const Color c = b.PixelAt(x, y);
            if (c.r > 0.5f && c.g < 0.25f && c.b < 0.25f) ++p.red;
            if (c.r < 0.2f && c.g < 0.2f && c.b < 0.2f) ++p.dark;
            if (c.r > 0.9f && c.g > 0.9f && c.b > 0.85f) ++p.paper;
            if (std::max({c.r, c.g, c.b}) < 0.06f) ++p.black;
            // the back's plum and violet, not the blue of a spade's robe
            if (c.r > 0.12f && c.g < 0.2f && c.r > c.g && c.b > c.g + 0.15f) ++p.violet;
        }
    return p;
}

// One card of the shipped atlas filling most of a 250 x 350 view, front towards the camera.
struct OneCard {
    SceneHarness h{{.screen = {kWidth, kHeight}}};
    std::shared_ptr<SdlSurfaceBackend> backend;
    Ref<Card> card;

    // The backend is installed before the atlas is loaded and the scene built. An empty image name
    // suits the number cards, which show a pattern instead.
    OneCard(const char* text, const char* symbol, int pattern, const char* image = "") {
        backend = SdlSurfaceBackend::Create(h.engine(), kWidth, kHeight);
        h.engine().SetBackend(backend);
        cards::CardAtlasResult data = cards::LoadCardAtlasFile(h.engine());
        // An EXPECT, because gtest's ASSERT macros return from the function and do not compile in
        // a constructor.
        EXPECT_TRUE(data.data) << data.error;
        h.LoadScene("One card", [&](Scene& s) {
            Camera& c = cards::AddMainCamera(s, {0, 0, -4}, 50);
            c.aspect = 0;
            // This green matches none of the colour tests in Count, so uncovered background adds
            // nothing to the totals.
            c.backgroundColor = {0, 0.3f, 0, 1};
            auto def = std::make_shared<cards::CardDef>(data.data->atlas, data.data->stock, text, symbol, pattern);
            def->Image = image;
            card = cards::MakeCard(s, nullptr, def);
        });
    }
    void Draw() {
        // A card builds its mesh on its first frame, so a plain step comes first. Pixels are read
        // after the second step.
        h.Step();
        h.engine().Step(1.0f / 60, true);
    }
};

TEST(CardRender, TheIndexSitsAtTheTopLeftInTheSuitColour) {
    OneCard one("A", "Heart", 1);
    one.Draw();
    const Pixels topLeft = Count(*one.backend, 0.05f, 0.03f, 0.3f, 0.25f);
    // The mirror image of the top-left rectangle: 0.05 to 0.3 becomes 0.7 to 0.95.
    const Pixels topRight = Count(*one.backend, 0.7f, 0.03f, 0.95f, 0.25f);
    const Pixels bottomRight = Count(*one.backend, 0.7f, 0.75f, 0.95f, 0.97f);
    const Pixels centre = Count(*one.backend, 0.4f, 0.42f, 0.6f, 0.58f);
    EXPECT_GT(topLeft.red, 40) << "the A and its heart at the top left";
    EXPECT_GT(bottomRight.red, 40) << "and at the bottom right";
    EXPECT_EQ(topRight.red, 0) << "nothing at the top right: a mirrored card would have its index there";
    // Without this, the zero above would also hold if the card did not reach this corner at all.
    EXPECT_GT(topRight.paper, 200) << "plain paper";
    EXPECT_GT(centre.red, 300) << "the ace's big pip";
}

TEST(CardRender, BlackSuitsAreBlackAndTheTurnedCardShowsItsBack) {
    OneCard one("K", "Spade", 0, "S-King");
    one.Draw();
    EXPECT_GT(Count(*one.backend, 0.05f, 0.03f, 0.3f, 0.25f).dark, 40) << "the K in black";
    EXPECT_EQ(Count(*one.backend, 0.05f, 0.03f, 0.3f, 0.25f).red, 0);
    // The zero is the baseline for the turned card: violet found there later must come from the
    // back and not from the king's picture.
    EXPECT_EQ(Count(*one.backend, 0.3f, 0.4f, 0.7f, 0.6f).violet, 0) << "the face shows no back";
    one.card->transform().localRotation = Quat::Euler(0, 180, 0);
    one.Draw();
    // The rectangle is about 100 x 140 pixels, so 2000 asks for roughly a seventh of it to be
    // violet.
    EXPECT_GT(Count(*one.backend, 0.3f, 0.3f, 0.7f, 0.7f).violet, 2000) << "the back's violet lattice";
    EXPECT_EQ(Count(*one.backend, 0.05f, 0.03f, 0.3f, 0.25f).black, 0) << "the front is culled, not drawn through";
}

// The checks follow the gallery in time: the first frame's cards, the flight that starts without
// input, then a second one started by a key.
TEST(CardGallery, ShowsTheDeckAndSendsTheFlyerToTheTable) {
    SceneHarness h;
    auto backend = SdlSurfaceBackend::Create(h.engine(), 480, 800);
    ASSERT_TRUE(backend);
    h.engine().SetBackend(backend);
    h.LoadScene(std::string(cards::kCardGalleryScene), cards::BuildCardGallery);
    h.Step();
    EXPECT_EQ(h.engine().FindObjectsOfType<Card>().size(), 52u + 3 + 1) << "the deck, the pile and the flyer";
    EXPECT_EQ(h.log().ErrorCount(), 0u);
    auto* gallery = h.FindBehaviour<cards::CardGallery>("Gallery");
    ASSERT_TRUE(gallery);
    // Long enough for the automatic flight to start and land, so the flyer must be at rest,
    // exactly on the table point.
    h.StepSeconds(1.2);
    EXPECT_EQ(gallery->flights, 1) << "the first flight goes by itself";
    EXPECT_FALSE(gallery->flyer->m_flying);
    EXPECT_EQ(gallery->flyer->transform().position(), gallery->tablePoint);
    h.PressKey(Key::Space);
    // The key is seen by the next frame. A single step leaves the new flight under way, which is
    // why m_flying is true here.
    h.Step();
    EXPECT_EQ(gallery->flights, 2);
    EXPECT_TRUE(gallery->flyer->m_flying);
    h.engine().Step(1.0f / 60, true);
    const Color c = backend->PixelAt(60, 100);
    // The three channels add up to 3 for white, so a sum above 2 means a light pixel.
    EXPECT_GT(c.r + c.g + c.b, 2.0f) << "the top-left card's paper";
}

}  // namespace
}  // namespace sundral::test
