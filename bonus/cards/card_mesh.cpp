// The card mesh builder: primitives, the per-build texture table with the one-entry material
// cache, the build in its steps and the assembly into an engine mesh.
#include "bonus/cards/card_mesh.h"

#include <cmath>
#include <string>

#include "core/log.h"
#include "core/mesh.h"

namespace sundral::cards {

// Turns a card definition into geometry and then into one engine mesh. BuildCardMesh lays out the
// paper, the face content, the corner indices and the back, asking GetMesh for the sub-mesh of
// each shape's texture, so shapes on one texture share a sub-mesh and a material. The primitives
// append vertices and triangles to that sub-mesh with indices counted from its own start.
// AssembleMesh later joins the sub-meshes and shifts those indices. The front faces -z and the
// back +z, which the order of the corners passed to the primitives decides.
const int patternBits[kPatternCount] = {0, 128, 8194, 8322, 20485, 20613, 20805, 20821, 21845, 23213, 121389};

const Vec2 patternPos[kPatternPositions] = {
    {0.25f, 0.1f}, {0.5f, 0.1f},  {0.75f, 0.1f}, {0.25f, 0.4f}, {0.5f, 0.3f},  {0.75f, 0.4f},
    {0.25f, 0.5f}, {0.5f, 0.5f},  {0.75f, 0.5f}, {0.25f, 0.6f}, {0.5f, 0.7f},  {0.75f, 0.6f},
    {0.25f, 0.9f}, {0.5f, 0.9f},  {0.75f, 0.9f}, {0.5f, 0.25f}, {0.5f, 0.75f},
};

namespace {

// Textures are one when they are the same object or the same resolved file (the resource cache
// hands out one object per path, but a caller may have made its own).
bool SameTexture(const std::shared_ptr<Texture>& a, const std::shared_ptr<Texture>& b) {
    if (a == b) return true;
    // Textures without a file name match only as the same object; otherwise two unrelated unnamed
    // ones would count as one.
    return a && b && !a->file.empty() && a->file == b->file;
}

// Replaces the first "{0}" only, and returns a pattern without one unchanged.
std::string WithValue(std::string_view pattern, std::string_view value) {
    std::string out(pattern);
    if (auto at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, value);
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------

void SubMesh::AddVertex(Vec3 v, Vec2 uv, Color color) {
    // The three lists grow together, so entry i of each describes the same vertex.
    VertexList.push_back(v);
    TexCoords.push_back(uv);
    Colors.push_back(color);
}

void SubMesh::AddTriangle(int a, int b, int c) { IndexList.insert(IndexList.end(), {a, b, c}); }

SubMesh& CardMesh::NewSubMesh(std::shared_ptr<Material> mat) {
    // Materials and MeshList grow in step: the material at index k belongs to the sub-mesh at
    // index k.
    Materials.push_back(std::move(mat));
    return MeshList.emplace_back();
}

// The three combining methods walk MeshList in the same order, so positions, texture coordinates
// and colours still line up by index. AssembleMesh computes its offsets from that same order.
std::vector<Vec3> CardMesh::GetCombinedVertices() const {
    std::vector<Vec3> out;
    for (const SubMesh& m : MeshList) out.insert(out.end(), m.VertexList.begin(), m.VertexList.end());
    return out;
}

std::vector<Vec2> CardMesh::GetCombinedTexCoords() const {
    std::vector<Vec2> out;
    for (const SubMesh& m : MeshList) out.insert(out.end(), m.TexCoords.begin(), m.TexCoords.end());
    return out;
}

std::vector<Color> CardMesh::GetCombinedColors() const {
    std::vector<Color> out;
    for (const SubMesh& m : MeshList) out.insert(out.end(), m.Colors.begin(), m.Colors.end());
    return out;
}

Color GetSymbolColor(std::string_view symbol) {
    if (symbol == "Heart" || symbol == "Diamond") return {1, 0, 0, 1};
    return {0, 0, 0, 1};
}

// ---------------------------------------------------------------------------------------------
// Primitives
// ---------------------------------------------------------------------------------------------

Vec2 UV(const CardShape& shape, float tu, float tv) {
    // The fractions are clamped so that a coordinate cannot leave the shape's rectangle and pick
    // up a neighbouring picture of the atlas.
    return {Lerp(shape.Min.x, shape.Max.x, Clamp01(tu)), Lerp(shape.Min.y, shape.Max.y, Clamp01(tv))};
}

void Square(SubMesh& data, const CardShape& shape, Vec3 pos, Vec2 size, Color color) {
    // The count before adding is the index of this square's first vertex, which lets several
    // shapes share a sub-mesh. size holds half extents: the square reaches size.x to either side
    // of pos and is twice that wide.
    const int c = data.VertexCount();
    data.AddVertex(pos + Vec3{-size.x, size.y, 0}, shape.TL(), color);
    data.AddVertex(pos + Vec3{size.x, size.y, 0}, shape.TR(), color);
    data.AddVertex(pos + Vec3{size.x, -size.y, 0}, shape.BR(), color);
    data.AddVertex(pos + Vec3{-size.x, -size.y, 0}, shape.BL(), color);
    data.AddTriangle(c, c + 1, c + 2);
    data.AddTriangle(c, c + 2, c + 3);
}

void Square4(SubMesh& data, const CardShape& shape, Vec3 v0, Vec3 v1, Vec3 v2, Vec3 v3, Color color, bool vflip,
             bool hflip) {
    // The positions stay as given and only the texture corners are exchanged, so a flip does not
    // change which way the square faces. Both flips together turn the picture by 180 degrees.
    Vec2 t[4] = {shape.TL(), shape.TR(), shape.BR(), shape.BL()};
    if (vflip && hflip) {
        t[0] = shape.BR(), t[1] = shape.BL(), t[2] = shape.TL(), t[3] = shape.TR();
    } else if (vflip) {
        t[0] = shape.BL(), t[1] = shape.BR(), t[2] = shape.TR(), t[3] = shape.TL();
    } else if (hflip) {
        t[0] = shape.TR(), t[1] = shape.TL(), t[2] = shape.BL(), t[3] = shape.BR();
    }
    const int c = data.VertexCount();
    data.AddVertex(v0, t[0], color);
    data.AddVertex(v1, t[1], color);
    data.AddVertex(v2, t[2], color);
    data.AddVertex(v3, t[3], color);
    data.AddTriangle(c, c + 1, c + 2);
    data.AddTriangle(c, c + 2, c + 3);
}

void Square5(SubMesh& data, const CardShape& shape, Vec3 v0, Vec3 v1, Vec3 v2, Vec3 v3, Vec3 v4, Color color,
             bool flip) {
    // A band with an extra point v4 in the middle of its edge v3-v0. Two neighbouring squares meet
    // at that point, and sharing it avoids a joint where a corner touches the middle of an
    // undivided edge, which can show as a crack.
    const int c = data.VertexCount();
    if (flip) {
        data.AddVertex(v0, shape.TL(), color);
        data.AddVertex(v1, shape.TR(), color);
        data.AddVertex(v2, shape.BR(), color);
        data.AddVertex(v3, shape.BL(), color);
    } else {
        data.AddVertex(v0, shape.BL(), color);
        data.AddVertex(v1, shape.BR(), color);
        data.AddVertex(v2, shape.TR(), color);
        data.AddVertex(v3, shape.TL(), color);
    }
    // v3 and v0 take the two left corners of the shape with either value of flip, so the point
    // between them gets the middle of the left side.
    data.AddVertex(v4, {shape.Min.x, (shape.Min.y + shape.Max.y) / 2}, color);
    // no triangle along v3-v0: v4 sits on that edge
    data.AddTriangle(c + 4, c, c + 1);
    data.AddTriangle(c + 4, c + 1, c + 2);
    data.AddTriangle(c + 4, c + 2, c + 3);
}

void BuildCorner3(SubMesh& data, const CardShape& shape, Vec3 v0, Vec3 v1, Vec3 v2, int smooth) {
    const int c = data.VertexCount();
    const int n = smooth;
    const Color white = Color::White();
    // the centre and the first edge point share one texture coordinate
    data.AddVertex(v0, UV(shape, 0, 1), white);
    data.AddVertex(v1, UV(shape, 0, 1), white);
    data.AddVertex(v2, UV(shape, 1, 0), white);
    // Fills the quarter between v1 and v2 with n + 1 triangles around v0. The points in between
    // are appended after v2, so the fan runs c+1, c+3, c+4, ..., c+2. With n = 2 the new points
    // lie at 30 and 60 degrees and the triangles are (c, c+1, c+3), (c, c+3, c+4) and (c, c+4,
    // c+2); with n = 0 only (c, c+1, c+2) remains.
    for (int i = 0; i <= n; ++i) {
        if (i < n) {
            const float a = (kPi / 2) / float(n + 1) * float(i + 1);
            const float s = std::sin(a), k = std::cos(a);
            // At angle 0 this formula gives v1 and at 90 degrees v2. If the two edges differ in
            // length, as with unequal borders, the arc is part of an ellipse.
            data.AddVertex(v0 + (v2 - v0) * s + (v1 - v0) * k, UV(shape, s, k), white);
        }
        data.AddTriangle(c, i == 0 ? c + 1 : c + i + 2, i < n ? c + i + 3 : c + 2);
    }
}

SubMesh* GetMesh(CardMesh& card, SubMeshTable& table, const CardShape* shape, const CardStockModel& stock,
                 std::shared_ptr<Material>& lastMat) {
    if (!shape) return nullptr;
    // The table lives for one build and holds pointers into MeshList, so MeshList must be a
    // container that does not move its elements when it grows.
    for (auto& [texture, sub] : table)
        if (SameTexture(texture, shape->Image)) return sub;
    std::shared_ptr<Material> material;
    // lastMat outlives the build, so cards made one after another from a single texture share one
    // material object. It remembers one material only: a card using textures A and then B leaves B
    // there, and the next card starting with A gets a new copy.
    if (lastMat && SameTexture(lastMat->mainTexture, shape->Image) && stock.DefaultMaterial &&
        lastMat->shader == stock.DefaultMaterial->shader) {
        material = lastMat;
    } else {
        material = stock.DefaultMaterial ? Material::CopyOf(*stock.DefaultMaterial) : Material::Create("Unlit/Transparent");
        material->mainTexture = shape->Image;
        lastMat = material;
    }
    SubMesh& sub = card.NewSubMesh(std::move(material));
    table.emplace_back(shape->Image, &sub);
    return &sub;
}

// ---------------------------------------------------------------------------------------------
// The build
// ---------------------------------------------------------------------------------------------

std::optional<CardMesh> BuildCardMesh(const CardDef* def, std::shared_ptr<Material>& lastMat, Log& log) {
    // 1.
    if (!def || !def->Atlas || !def->Stock || !def->Stock->DefaultMaterial) {
        log.Error("The card definition is not valid.");
        return std::nullopt;
    }
    const CardAtlasModel& atlas = *def->Atlas;
    CardStockModel& stock = *def->Stock;

    // 2.
    stock.Validate(log);
    SubMeshTable table;
    CardMesh card;

    // 3.
    const CardShape* paper = atlas.FindById(stock.Paper);
    // The paper is the only shape a card cannot do without. A missing symbol or index is logged, a
    // missing picture or back is passed over, and the build goes on.
    if (!paper) {
        log.Error("Paper does not exist in atlas = " + atlas.name + "::" + stock.Paper);
        return std::nullopt;
    }

    // The outline: A the inner face's corners (the rounded corners' centres), B the points on
    // the outer edge, C the middles of the inner face's sides.
    const float hx = stock.Size.x / 2, hy = stock.Size.y / 2;
    // With a size of 2.5 x 3.5 and borders of 0.2, hx and hy are 1.25 and 1.75, and the inner face
    // reaches bx = 1.05 and by = 1.55.
    const float bx = hx - stock.Border.x, by = hy - stock.Border.y;
    const Vec3 A0{-bx, by, 0}, A1{bx, by, 0}, A2{bx, -by, 0}, A3{-bx, -by, 0};
    const Vec3 B0{-bx, hy, 0}, B1{bx, hy, 0}, B2{hx, by, 0}, B3{hx, -by, 0};
    const Vec3 B4{bx, -hy, 0}, B5{-bx, -hy, 0}, B6{-hx, -by, 0}, B7{-hx, by, 0};
    const Vec3 C0{-bx, 0, 0}, C1{bx, 0, 0};
    const Color white = Color::White();

    // 4. The front paper.
    SubMesh& P = *GetMesh(card, table, paper, stock, lastMat);
    if (stock.Smooth < 1) {
        // Without rounding the front is one square over the whole card instead of the inner face,
        // four side bands and four corner fans.
        Square4(P, *paper, {-hx, hy, 0}, {hx, hy, 0}, {hx, -hy, 0}, {-hx, -hy, 0}, white, false, false);
    } else {
        Square4(P, *paper, A0, A1, A2, A3, white, false, false);
        Square4(P, *paper, B0, B1, A1, A0, white, false, false);
        Square4(P, *paper, A1, B2, B3, A2, white, false, false);
        Square4(P, *paper, A3, A2, B4, B5, white, false, false);
        Square4(P, *paper, B7, A0, A3, B6, white, false, false);
        BuildCorner3(P, *paper, A0, B7, B0, stock.Smooth);
        BuildCorner3(P, *paper, A1, B1, B2, stock.Smooth);
        BuildCorner3(P, *paper, A2, B3, B4, stock.Smooth);
        BuildCorner3(P, *paper, A3, B5, B6, stock.Smooth);
    }

    // 5.
    const CardShape* symbol = atlas.FindById(def->Symbol);
    if (!symbol && !def->Symbol.empty())
        log.Error(WithValue("Symbol shape '{0}' is not defined in atlas.", def->Symbol));

    // 6. A picture id that is not found is not reported.
    const CardShape* full = def->FullImage ? atlas.FindById(def->Image) : nullptr;
    // At most one of full and picture is set, as FullImage decides how the same image id is used.
    const CardShape* picture = def->FullImage ? nullptr : atlas.FindById(def->Image);

    // 7. The face content: the first case that applies.
    const Vec3 O{0, 0, kContentDepth};
    if (full) {
        Square4(*GetMesh(card, table, full, stock, lastMat), *full, A0, A1, A2, A3, white, false, false);
    } else if (picture) {
        SubMesh& m = *GetMesh(card, table, picture, stock, lastMat);
        // upright in the top half, turned by 180 degrees in the bottom half
        Square4(m, *picture, A0 + O, A1 + O, C1 + O, C0 + O, white, false, false);
        Square4(m, *picture, C0 + O, C1 + O, A2 + O, A3 + O, white, true, true);
    } else if (def->Pattern != 0 && symbol) {
        // Zero means no pips and is skipped silently by the test above; a negative number or one
        // past the table is logged and the card is built without pips.
        if (def->Pattern < 1 || def->Pattern >= kPatternCount) {
            log.Error(WithValue("Pattern value '{0}' is not valid.", std::to_string(def->Pattern)));
        } else {
            SubMesh& m = *GetMesh(card, table, symbol, stock, lastMat);
            const int bits = patternBits[def->Pattern];
            const Vec2 size = kPipSize * (def->Pattern == 1 ? kAcePipScale : 1.0f);
            for (int i = 0; i < kPatternPositions; ++i) {
                // Bit i switches on position i of patternPos. Pattern 2 holds 8194 = 8192 + 2,
                // which is bits 13 and 1: the middle of the bottom row and the middle of the top
                // row.
                if (!(bits & (1 << i))) continue;
                // Pattern positions run from the top left downwards, hence by comes first for y.
                // With by = 1.55, a position of 0.1 gives 1.55 - 3.1 * 0.1 = 1.24, near the top.
                const Vec3 at{Lerp(-bx, bx, patternPos[i].x), Lerp(by, -by, patternPos[i].y), kContentDepth};
                Square(m, *symbol, at, size, white);
            }
        }
    }

    // 8. The indices, top left and bottom right, both upright.
    const Color suitColor = GetSymbolColor(def->Symbol);
    // The distance of the index's centre from the side of the card. It is used from the left side
    // at the top and from the right side at the bottom, so the two indices mirror each other
    // through the card's centre.
    const float column = (kIndexColumn + stock.Border.x) / 2;
    if (const CardShape* text = atlas.FindById(def->Text)) {
        SubMesh& m = *GetMesh(card, table, text, stock, lastMat);
        Square(m, *text, {column - hx, hy - stock.Border.y, kContentDepth}, kIndexSize, suitColor);
        Square(m, *text, {hx - column, stock.Border.y - hy, kContentDepth}, kIndexSize, suitColor);
    } else if (!def->Text.empty()) {
        log.Error(WithValue("Text shape '{0}' is not defined in atlas.", def->Text));
    }

    // 9. The corner suit symbols, each a third of its height away from its index.
    if (symbol) {
        SubMesh& m = *GetMesh(card, table, symbol, stock, lastMat);
        // The sizes are half extents, so the sum runs from centre to centre: half the index, the
        // gap, then half the symbol.
        const float drop = kIndexSize.y + kCornerSymbolSize.y / 3 + kCornerSymbolSize.y;
        Square(m, *symbol, {column - hx, hy - stock.Border.y - drop, kContentDepth}, kCornerSymbolSize, suitColor);
        Square(m, *symbol, {hx - column, stock.Border.y - hy + drop, kContentDepth}, kCornerSymbolSize, suitColor);
    }

    // 10. The back, facing +z. Its bands take the paper's texture coordinates inside the back's
    // sub-mesh, so paper and back are expected on one texture.
    if (stock.TwoSided) {
        if (const CardShape* back = atlas.FindById(stock.Back)) {
            SubMesh& Q = *GetMesh(card, table, back, stock, lastMat);
            // The corners are named from right to left, which is left to right for someone looking
            // from +z, so the square faces backwards. The back's picture fills the upper half here
            // and is turned by 180 degrees in the lower half below.
            Square4(Q, *back, A1, A0, C0, C1, white, false, false);
            Square4(Q, *back, C1, C0, A3, A2, white, true, true);
            Square4(Q, *paper, B1, B0, A0, A1, white, false, false);
            // C1 and C0 are the points where the two halves of the back meet, so the side bands
            // take them as their fifth point.
            Square5(Q, *paper, A2, B3, B2, A1, C1, white, false);
            Square4(Q, *paper, A2, A3, B5, B4, white, false, false);
            Square5(Q, *paper, A0, B7, B6, A3, C0, white, false);
            // The two edge points are swapped compared with the front's fans, which turns these
            // corners towards +z.
            BuildCorner3(Q, *paper, A1, B2, B1, stock.Smooth);
            BuildCorner3(Q, *paper, A2, B4, B3, stock.Smooth);
            BuildCorner3(Q, *paper, A3, B6, B5, stock.Smooth);
            BuildCorner3(Q, *paper, A0, B0, B7, stock.Smooth);
        }
    }
    return card;
}

std::shared_ptr<Mesh> AssembleMesh(const CardMesh& card) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Card";
    mesh->vertices = card.GetCombinedVertices();
    mesh->uv = card.GetCombinedTexCoords();
    mesh->colors = card.GetCombinedColors();
    if (!card.MeshList.empty()) mesh->SetTriangles(card.MeshList[0].IndexList, 0);
    if (card.MeshList.size() > 1) {
        // The sub-mesh count is raised before the triangles of sub-mesh 1 and above are set.
        mesh->SetSubMeshCount(int(card.MeshList.size()));
        int offset = 0;
        for (size_t k = 1; k < card.MeshList.size(); ++k) {
            // Each sub-mesh counts its vertices from 0, but the combined lists place them one
            // after another. If the first holds just the front paper at Smooth 2, it has 20
            // vertices from five squares and 20 from four fans, so index 0 of the next becomes 40.
            offset += card.MeshList[k - 1].VertexCount();
            std::vector<int> indices = card.MeshList[k].IndexList;
            for (int& i : indices) i += offset;
            mesh->SetTriangles(std::move(indices), int(k));
        }
    }
    mesh->RecalculateBounds();
    // Normals are derived from the triangles, so this has to wait until the last sub-mesh is set.
    mesh->RecalculateNormals();
    return mesh;
}

}  // namespace sundral::cards
