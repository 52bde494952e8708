// The card mesh builder: pip tables, the primitives, the paper's corners, the face content and
// its messages, winding of front and back, sub-meshes per texture and the shared material.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "bonus/cards/card_mesh.h"
#include "core/mesh.h"
#include "tests/bonus/cards/card_fixture.h"

namespace sundral::test {
namespace {

using cards::CardMesh;
using cards::SubMesh;

// Builds cards from the fixture's atlas and checks the resulting vertices, indices, texture
// corners, materials and error messages against worked numbers. The path under test runs from a
// card definition through BuildCardMesh, which yields one sub-mesh and one material for each
// texture, to AssembleMesh, which joins them into one mesh. Since the fixture puts its shapes on
// one texture, moving a shape to another texture isolates what it drew in a sub-mesh of its own.
// This helper starts each build with no last material, so tests about sharing materials call
// BuildCardMesh themselves.
std::optional<CardMesh> Build(CardFixture& f, const cards::CardDef& def) {
    std::shared_ptr<Material> lastMat;
    return cards::BuildCardMesh(&def, lastMat, f.log);
}

// A front-only card with one shape moved to a texture of its own, so sub-mesh 1 holds just what
// that shape drew.
std::optional<CardMesh> BuildWithOwnTexture(CardFixture& f, const std::string& shapeId, const cards::CardDef& def) {
    // The move changes the fixture's atlas for good, so later builds with the same fixture also
    // keep this shape apart.
    f.MoveToTexture(shapeId, CardFixture::Named("own"));
    f.stock->TwoSided = false;
    auto built = Build(f, def);
    // EXPECT and not ASSERT, because gtest's fatal checks need a function returning void. Callers
    // that index MeshList[1] therefore have to assert the size again themselves.
    EXPECT_TRUE(built && built->MeshList.size() == 2u) << shapeId;
    return built;
}

// Twice the signed area of a triangle in the x-y plane, y up: negative when clockwise.
float SignedArea(Vec3 a, Vec3 b, Vec3 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Keeps the logged order, so comparing the whole vector checks number and order of the messages as
// well as their wording.
std::vector<std::string> Errors(const CardFixture& f) {
    std::vector<std::string> out;
    for (const auto& l : f.log.Lines())
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

TEST(CardPatterns, EachPatternHasItsNumberOfPipsWhereTheLayoutTableSaysSo) {
    // the patterns that use each of the 17 positions
    const std::vector<std::vector<int>> usedBy = {
        {4, 5, 6, 7, 8, 9, 10}, {2, 3},       {4, 5, 6, 7, 8, 9, 10}, {9, 10},  {7, 8},
        {9, 10},                {6, 7, 8},    {1, 3, 5, 9},           {6, 7, 8}, {9, 10},
        {8},                    {9, 10},      {4, 5, 6, 7, 8, 9, 10}, {2, 3},   {4, 5, 6, 7, 8, 9, 10},
        {10},                   {10},
    };
    // The pattern number indexes the table directly. Entry 0 is the empty layout, used for cards
    // without pips such as the court cards.
    EXPECT_EQ(cards::patternBits[0], 0);
    for (int p = 1; p <= 10; ++p) {
        // The bit count and the position check back each other up: a pattern with a misplaced pip
        // keeps its count but fails below. Pattern 3, for example, has exactly bits 1, 7 and 13.
        EXPECT_EQ(std::popcount(unsigned(cards::patternBits[p])), p) << "pattern " << p;
        for (int i = 0; i < cards::kPatternPositions; ++i) {
            bool listed = std::find(usedBy[size_t(i)].begin(), usedBy[size_t(i)].end(), p) != usedBy[size_t(i)].end();
            EXPECT_EQ(bool(cards::patternBits[p] & (1 << i)), listed) << "pattern " << p << ", position " << i;
        }
    }
}

TEST(CardPrimitives, Square4TakesTheTextureCornersOfItsFlipCase) {
    const cards::CardShape s{"S", nullptr, {0.1f, 0.2f}, {0.3f, 0.6f}};
    const struct {
        bool vflip, hflip;
        Vec2 uv[4];
    } cases[] = {
        {false, false, {s.TL(), s.TR(), s.BR(), s.BL()}},
        {true, true, {s.BR(), s.BL(), s.TL(), s.TR()}},
        {true, false, {s.BL(), s.BR(), s.TR(), s.TL()}},
        {false, true, {s.TR(), s.TL(), s.BL(), s.BR()}},
    };
    // Both flips together amount to a half turn, so the first vertex takes BR in place of TL; one
    // flip alone swaps only top with bottom or left with right.
    for (const auto& c : cases) {
        SubMesh m;
        // The extra vertex makes the new quad start at 1. Without it, indices that wrongly counted
        // from 0 would pass.
        m.AddVertex({}, {}, Color::White());
        cards::Square4(m, s, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}, Color::Black(), c.vflip, c.hflip);
        ASSERT_EQ(m.VertexCount(), 5);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(m.TexCoords[size_t(k + 1)], c.uv[k]) << c.vflip << c.hflip << " v" << k;
        EXPECT_EQ(m.IndexList, (std::vector<int>{1, 2, 3, 1, 3, 4})) << "indices count from the vertices already there";
        EXPECT_EQ(m.Colors[1], Color::Black());
    }
}

TEST(CardPrimitives, Square5FansAroundItsFifthPointAndCorner3FollowsTheArc) {
    const cards::CardShape s{"S", nullptr, {0.2f, 0.4f}, {0.6f, 0.8f}};
    SubMesh m;
    cards::Square5(m, s, {0, 1, 0}, {1, 1, 0}, {1, -1, 0}, {0, -1, 0}, {0, 0, 0}, Color::White(), false);
    EXPECT_EQ(m.TexCoords, (std::vector<Vec2>{s.BL(), s.BR(), s.TR(), s.TL(), {0.2f, 0.6f}}));
    // The fifth point (0, 0) lies midway on the edge from v3 to v0, so a triangle along that edge
    // would have no area. Its texture point is likewise halfway along the shape's left side: 0.6
    // lies between 0.4 and 0.8.
    EXPECT_EQ(m.IndexList, (std::vector<int>{4, 0, 1, 4, 1, 2, 4, 2, 3})) << "no triangle along v3-v0";

    for (int n : {0, 1, 2, 5}) {
        SubMesh c;
        const Vec3 v0{1, 1, 0}, v1{0, 1, 0}, v2{1, 3, 0};
        cards::BuildCorner3(c, s, v0, v1, v2, n);
        // n is the number of points added on the arc between the two edge points, giving n + 1
        // triangles around v0. With n = 0 the corner is one flat triangle of three vertices.
        EXPECT_EQ(c.VertexCount(), 3 + n) << "Smooth " << n;
        EXPECT_EQ(c.IndexList.size(), size_t(3 * (n + 1))) << "Smooth " << n;
        EXPECT_EQ(c.TexCoords[0], cards::UV(s, 0, 1));
        EXPECT_EQ(c.TexCoords[1], cards::UV(s, 0, 1));
        EXPECT_EQ(c.TexCoords[2], cards::UV(s, 1, 0));
        // the arc points lie on the quarter ellipse with radii 1 (x) and 2 (y)
        for (int i = 3; i < c.VertexCount(); ++i) {
            // v0 is the centre, v1 lies 1 away in x and v2 lies 2 away in y, hence the division of
            // the squared y distance by 4. Unequal radii catch code that assumes a circle.
            const Vec3 p = c.VertexList[size_t(i)];
            EXPECT_NEAR((p.x - 1) * (p.x - 1) + (p.y - 1) * (p.y - 1) / 4, 1.0f, 1e-5f) << "Smooth " << n;
        }
        // the fan closes on its two edge points
        EXPECT_EQ(c.IndexList[1], 1);
        // The first triangle starts at v1 and the last one ends at v2, so no gap is left towards
        // the neighbouring quads.
        EXPECT_EQ(c.IndexList.back(), 2);
    }
    EXPECT_EQ(cards::UV(s, -1, 2), s.TL()) << "UV clamps its parameters";
}

TEST(CardMesh, SmoothTwoBuildsFiveQuadsAndFourFansOnTheFront) {
    CardFixture f;
    f.stock->TwoSided = false;
    auto def = f.Def("", "", 0);
    auto built = Build(f, *def);
    ASSERT_TRUE(built);
    ASSERT_EQ(built->MeshList.size(), 1u);
    const SubMesh& p = built->MeshList[0];
    // With Smooth 2 a fan has 3 + 2 = 5 vertices and 3 triangles. Five quads and four fans make 20
    // + 20 = 40 vertices and 3 * (10 + 12) = 66 indices.
    EXPECT_EQ(p.VertexCount(), 5 * 4 + 4 * 5);
    EXPECT_EQ(p.IndexList.size(), size_t(3 * (5 * 2 + 4 * 3)));
    // the fans' arc points lie on the rounded corners, radius = Border, around the inner corners
    const Vec3 centres[4] = {{-1, 1.5f, 0}, {1, 1.5f, 0}, {1, -1.5f, 0}, {-1, -1.5f, 0}};
    for (int fan = 0; fan < 4; ++fan)
        for (int k = 3; k < 5; ++k) {
            // The quads fill the first 20 vertices and each fan takes the next five. Within a fan,
            // 0 to 2 are the centre and the edge points, so only 3 and 4 are arc points. The inner
            // corners are the half size less the border: 1.25 - 0.25 = 1 and 1.75 - 0.25 = 1.5.
            const Vec3 v = p.VertexList[size_t(20 + fan * 5 + k)] - centres[fan];
            EXPECT_NEAR(v.Length(), 0.25f, 1e-5f) << "fan " << fan;
        }
    EXPECT_TRUE(Errors(f).empty());
}

TEST(CardMesh, SmoothZeroBuildsAPlainFrontAndABackWithCutCorners) {
    CardFixture f;
    f.stock->Smooth = 0;
    auto def = f.Def("", "", 0);
    // The definition shares the fixture's stock, so switching TwoSided here and again below
    // changes what the same def builds.
    f.stock->TwoSided = false;
    auto front = Build(f, *def);
    ASSERT_TRUE(front);
    EXPECT_EQ(front->MeshList[0].VertexList,
              (std::vector<Vec3>{{-1.25f, 1.75f, 0}, {1.25f, 1.75f, 0}, {1.25f, -1.75f, 0}, {-1.25f, -1.75f, 0}}));
    f.stock->TwoSided = true;
    auto both = Build(f, *def);
    ASSERT_TRUE(both);
    const SubMesh& m = both->MeshList[0];
    // the back: two halves, two bands, two fans of five points, four single-triangle corners
    EXPECT_EQ(m.VertexCount() - 4, 4 + 4 + 4 + 5 + 4 + 5 + 4 * 3);
    // no back point lies at an outer corner of the card: the corners are cut
    for (int i = 4; i < m.VertexCount(); ++i) {
        // The first four vertices are the plain front, whose points do sit on the outer corners at
        // 1.25 and 1.75, so the loop starts after them. A back point may reach one outer edge, but
        // not two at once.
        const Vec3 v = m.VertexList[size_t(i)];
        EXPECT_FALSE(std::fabs(v.x) > 1.2f && std::fabs(v.y) > 1.7f) << v.x << ", " << v.y;
    }
}

TEST(CardMesh, EveryFrontTriangleIsClockwiseAndEveryBackTriangleCounterClockwise) {
    for (int smooth : {0, 1, 2, 6}) {
        for (const char* text : {"A", "7", "K"}) {
            CardFixture f;
            f.stock->Smooth = smooth;
            // The three texts cover different content: one large pip, a seven-pip layout and a
            // court picture, each with its indices and corner symbols.
            auto def = std::string(text) == "K" ? f.Def("K", "Spade", 0, "S-King") : f.Def(text, "Heart", text[0] == 'A' ? 1 : 7);
            f.stock->TwoSided = false;
            auto front = Build(f, *def);
            f.stock->TwoSided = true;
            auto both = Build(f, *def);
            ASSERT_TRUE(front && both);
            const SubMesh& m = both->MeshList[0];
            // The one-sided build measures how many indices belong to the front. The two-sided
            // build puts those first, so this count is the border between the two expected
            // windings.
            const size_t frontIndices = front->MeshList[0].IndexList.size();
            ASSERT_GT(m.IndexList.size(), frontIndices) << "the back follows the front in the one sub-mesh";
            for (size_t i = 0; i < m.IndexList.size(); i += 3) {
                // Areas are measured from the front, where the back is seen from behind and so
                // turns the other way. A wrong winding would make a face vanish under a material
                // that culls back faces. The strict comparisons also reject triangles without
                // area.
                const float area = SignedArea(m.VertexList[size_t(m.IndexList[i])], m.VertexList[size_t(m.IndexList[i + 1])],
                                              m.VertexList[size_t(m.IndexList[i + 2])]);
                if (i < frontIndices)
                    EXPECT_LT(area, 0) << text << ", Smooth " << smooth << ": front triangle " << i / 3;
                else
                    EXPECT_GT(area, 0) << text << ", Smooth " << smooth << ": back triangle " << i / 3;
            }
        }
    }
}

TEST(CardMesh, TheAceHasOnePipAtTheCentreTwoAndAHalfTimesTheOthers) {
    CardFixture f;
    // The definition is a temporary, but it lives until the end of this full expression, which is
    // long enough for a build that takes it by reference.
    auto ace = BuildWithOwnTexture(f, "Heart", *f.Def("A", "Heart", 1));
    ASSERT_TRUE(ace && ace->MeshList.size() == 2u);
    // the symbol's sub-mesh: the pip, then the two corner symbols
    const SubMesh& s = ace->MeshList[1];
    ASSERT_EQ(s.VertexCount(), 12);
    // The half-extent 0.625 is 2.5 * 0.25, where 0.25 is half the width of an ordinary pip. The
    // content lies at z = -0.01, off the paper's plane at 0, so that the two do not share a depth.
    EXPECT_EQ(s.VertexList[0], Vec3(-0.625f, 0.625f, -0.01f));
    EXPECT_EQ(s.VertexList[2], Vec3(0.625f, -0.625f, -0.01f));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.Colors[size_t(i)], Color::White()) << "pips keep the symbol's own colour";
    for (int i = 4; i < 12; ++i) EXPECT_EQ(s.Colors[size_t(i)], Color(1, 0, 0, 1)) << "corner symbols in the suit colour";

    // The heart is still on its own texture from the ace's build, so sub-mesh 1 again holds only
    // pips and corner symbols: 7 * 4 + 8 = 36 vertices.
    auto seven = Build(f, *f.Def("7", "Heart", 7));
    ASSERT_TRUE(seven);
    const SubMesh& s7 = seven->MeshList[1];
    ASSERT_EQ(s7.VertexCount(), 7 * 4 + 8);
    EXPECT_NEAR(s7.VertexList[1].x - s7.VertexList[0].x, 0.5f, 1e-6f) << "a pip is 2 S wide";
    // the first pip: position 0 (0.25 across, 0.1 down) of the inner face
    EXPECT_NEAR((s7.VertexList[0].x + s7.VertexList[1].x) / 2, -0.5f, 1e-6f);
    // The inner face is 2 wide and 3 high, from (-1, 1.5) to (1, -1.5). Position 0 is thus centred
    // at x = -1 + 0.25 * 2 = -0.5 and y = 1.5 - 0.1 * 3 = 1.2.
    EXPECT_NEAR((s7.VertexList[0].y + s7.VertexList[3].y) / 2, 1.2f, 1e-6f);
}

TEST(CardMesh, IndicesAndCornerSymbolsSitInTheirCornersInTheSuitColour) {
    CardFixture f;
    auto five = BuildWithOwnTexture(f, "5", *f.Def("5", "Club", 5));
    ASSERT_TRUE(five && five->MeshList.size() == 2u);
    const SubMesh& t = five->MeshList[1];
    ASSERT_EQ(t.VertexCount(), 8);
    // ((t + Border.x) / 2 - hx, hy - Border.y) and its half turn, half-extent T = 0.175
    const float x = (0.175f + 0.25f) / 2 - 1.25f;
    // x is 0.2125 - 1.25 = -1.0375, so the index's left edge is at -1.2125, just inside the card's
    // edge at -1.25.
    EXPECT_NEAR(t.VertexList[0].x, x - 0.175f, 1e-6f);
    EXPECT_NEAR(t.VertexList[0].y, 1.5f + 0.175f, 1e-6f);
    // Vertices 4 to 7 are the second index. Its vertex 6 is the lower right point, the half-turn
    // partner of vertex 0, so both coordinates change sign.
    EXPECT_NEAR(t.VertexList[6].x, -x + 0.175f, 1e-6f);
    EXPECT_NEAR(t.VertexList[6].y, -1.5f - 0.175f, 1e-6f);
    EXPECT_EQ(t.TexCoords[4], t.TexCoords[0]) << "both indices upright";
    for (const Color& c : t.Colors) EXPECT_EQ(c, Color(0, 0, 0, 1)) << "clubs are black";
}

TEST(CardMesh, FaceContentIsTheFirstCaseThatAppliesAndOnlyItsFaultsAreLogged) {
    const struct {
        const char* what;
        const char* text;
        const char* symbol;
        int pattern;
        const char* image;
        bool full;
        int contentVertices;
        std::vector<std::string> errors;
    } cases[] = {
        {"pattern 11", "A", "Heart", 11, "", false, 0, {"Pattern value '11' is not valid."}},
        {"a negative pattern", "A", "Heart", -2, "", false, 0, {"Pattern value '-2' is not valid."}},
        {"a court card without its picture", "K", "Heart", 0, "H-Nobody", false, 0, {}},
        {"a court card", "K", "Heart", 0, "H-King", false, 8, {}},
        {"a full picture", "K", "Heart", 0, "H-King", true, 4, {}},
        {"a picture wins over pips", "K", "Heart", 5, "H-King", false, 8, {}},
        {"an unknown suit: no pips, no corner symbols", "5", "Star", 5, "", false, 0,
         {"Symbol shape 'Star' is not defined in atlas."}},
        {"an unknown index", "Z", "Heart", 3, "", false, 3 * 4, {"Text shape 'Z' is not defined in atlas."}},
    };
    // An image is tried before the pattern, so the king with pattern 5 draws its picture and no
    // pips. An image name missing from the atlas leaves the face empty without a message, while an
    // unknown suit is reported once although pips and corner symbols both ask for it.
    for (const auto& c : cases) {
        CardFixture f;
        // the content on its own texture, so its sub-mesh shows what was built
        auto content = CardFixture::Named("content");
        f.MoveToTexture("H-King", content);
        f.MoveToTexture("Heart", content);
        // The atlas has no such shape, so nothing is moved; the case then yields no second
        // sub-mesh and both counts stay 0.
        f.MoveToTexture("Star", content);
        f.stock->TwoSided = false;
        auto def = f.Def(c.text, c.symbol, c.pattern, c.image);
        def->FullImage = c.full;
        auto built = Build(f, *def);
        ASSERT_TRUE(built) << c.what;
        int contentVertices = 0, cornerVertices = 0;
        // Sub-mesh 0 belongs to the paper's texture and also takes the corner indices, which were
        // not moved, so counting starts at 1.
        for (size_t k = 1; k < built->MeshList.size(); ++k) {
            const SubMesh& m = built->MeshList[k];
            // quads of four vertices; the corner symbols are the ones 2 E = 0.25 wide
            for (size_t v = 0; v + 3 < m.VertexList.size(); v += 4) {
                // Corner symbols share the content texture with the pips, so width tells them
                // apart: 0.25 for a corner symbol against 0.5 for an ordinary pip.
                const bool corner = std::fabs(m.VertexList[v + 1].x - m.VertexList[v].x - 0.25f) < 1e-4f;
                (corner ? cornerVertices : contentVertices) += 4;
            }
        }
        EXPECT_EQ(contentVertices, c.contentVertices) << c.what;
        EXPECT_EQ(Errors(f), c.errors) << c.what;
        const bool known = std::string(c.symbol) != "Star";
        EXPECT_EQ(cornerVertices, known ? 8 : 0) << c.what << ": the corner symbols need only the suit";
    }
}

TEST(CardMesh, AnInvalidDefinitionOrAMissingPaperStopsTheBuildWithItsMessage) {
    CardFixture f;
    std::shared_ptr<Material> lastMat;
    EXPECT_FALSE(cards::BuildCardMesh(nullptr, lastMat, f.log));
    auto noMaterial = f.Def("A", "Heart", 1);
    // A copy of the stock loses its material, so the fixture's own stock stays complete and the
    // later cases fail for their own reason only.
    auto stock = std::make_shared<cards::CardStockModel>(*f.stock);
    stock->DefaultMaterial = nullptr;
    noMaterial->Stock = stock;
    EXPECT_FALSE(cards::BuildCardMesh(noMaterial.get(), lastMat, f.log));
    auto noAtlas = f.Def("A", "Heart", 1);
    noAtlas->Atlas = nullptr;
    EXPECT_FALSE(cards::BuildCardMesh(noAtlas.get(), lastMat, f.log));
    // This edits the shared stock, so it has to come last: the paper would be missing from any
    // card built afterwards.
    f.stock->Paper = "Vellum";
    EXPECT_FALSE(cards::BuildCardMesh(f.Def("A", "Heart", 1).get(), lastMat, f.log));
    EXPECT_EQ(Errors(f), (std::vector<std::string>{"The card definition is not valid.", "The card definition is not valid.",
                                                   "The card definition is not valid.",
                                                   "Paper does not exist in atlas = TestAtlas::Vellum"}));
    EXPECT_EQ(lastMat, nullptr) << "no material is made for a build that stopped";
}

TEST(CardMesh, OneTextureGivesOneSubMeshAndTheNextTexturesIndicesAreOffset) {
    CardFixture f;
    auto built = Build(f, *f.Def("Q", "Diamond", 0, "D-Queen"));
    ASSERT_TRUE(built);
    EXPECT_EQ(built->MeshList.size(), 1u);
    EXPECT_EQ(built->Materials.size(), 1u);
    EXPECT_EQ(built->Materials[0]->mainTexture, f.atlasTexture);

    auto courts = CardFixture::Named("courts");
    f.MoveToTexture("D-Queen", courts);
    auto two = Build(f, *f.Def("Q", "Diamond", 0, "D-Queen"));
    ASSERT_TRUE(two);
    // Materials runs parallel to MeshList, so entry 1 in both belongs to the picture's texture.
    ASSERT_EQ(two->MeshList.size(), 2u) << "paper first, then the picture's texture";
    EXPECT_EQ(two->Materials[1]->mainTexture, courts);
    auto mesh = cards::AssembleMesh(*two);
    ASSERT_EQ(mesh->subMeshCount(), 2);
    const SubMesh& s0 = two->MeshList[0];
    const SubMesh& s1 = two->MeshList[1];
    EXPECT_EQ(mesh->vertices.size(), size_t(s0.VertexCount() + s1.VertexCount()));
    EXPECT_EQ(mesh->GetTriangles(0), s0.IndexList);
    const auto& t1 = mesh->GetTriangles(1);
    ASSERT_EQ(t1.size(), s1.IndexList.size());
    for (size_t i = 0; i < t1.size(); ++i) {
        // Each sub-mesh counts its vertices from 0, while the assembled mesh keeps them in one
        // list, so the second one's indices move up by the first one's vertex count. Without the
        // offset the picture's triangles would pick paper vertices.
        EXPECT_EQ(t1[i], s1.IndexList[i] + s0.VertexCount());
        EXPECT_EQ(mesh->vertices[size_t(t1[i])], s1.VertexList[size_t(s1.IndexList[i])]);
    }
    EXPECT_TRUE(mesh->IndicesAreValid());
    EXPECT_NEAR(mesh->bounds.extents.x, 1.25f, 1e-6f);
    // The nearest z comes from the content layer at -0.01, so the bounds have to cover more than
    // the paper.
    EXPECT_NEAR(mesh->bounds.min().z, -0.01f, 1e-6f);
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
}

// lastMat is both input and output: a build reuses it when texture and shader match, and otherwise
// replaces it with the material it made. Passing the same variable along is what lets separate
// cards share one.
TEST(CardMesh, TheLastMaterialIsReusedOnlyForTheSameTextureAndShader) {
    CardFixture f;
    std::shared_ptr<Material> lastMat;
    auto a = cards::BuildCardMesh(f.Def("A", "Heart", 1).get(), lastMat, f.log);
    auto b = cards::BuildCardMesh(f.Def("K", "Club", 0, "C-King").get(), lastMat, f.log);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Materials[0], b->Materials[0]) << "cards of a one-texture atlas share one material";
    EXPECT_EQ(lastMat, a->Materials[0]);
    // Copying matters because each material carries its own texture; writing that into the
    // template would change it for other cards of the stock. The copy still keeps settings such as
    // cullBack.
    EXPECT_NE(a->Materials[0], f.stock->DefaultMaterial) << "a copy, never the template itself";
    EXPECT_TRUE(a->Materials[0]->cullBack);

    // Only the shader differs from here on; the atlas texture is the same, so a match on texture
    // alone would wrongly reuse the old material.
    f.stock->DefaultMaterial = Material::Create("Sprites/Default");
    auto c = cards::BuildCardMesh(f.Def("A", "Heart", 1).get(), lastMat, f.log);
    ASSERT_TRUE(c);
    EXPECT_NE(c->Materials[0], a->Materials[0]) << "another shader makes a new material";
    EXPECT_EQ(lastMat, c->Materials[0]);
}

}  // namespace
}  // namespace sundral::test
