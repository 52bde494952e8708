// Building a playing card's mesh from its definition: the paper face with rounded corners, the
// face content (pips, a court picture or a full picture), the corner indices and suit symbols
// in the suit's colour, and the back. Every atlas texture the card uses becomes one sub-mesh
// with one material, so a card from a one-texture atlas draws with a single material.
//
// Card space: x right, y up, the face looking towards -z (content in front of the paper lies at
// z = -0.01). Triangles are clockwise as seen from the side they face; the back is the same
// outline wound the other way, facing +z.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "bonus/cards/card_model.h"
#include "core/math.h"

namespace sundral {
class Log;
class Mesh;
}  // namespace sundral

namespace sundral::cards {

// One sub-mesh being built: parallel vertex lists and triangles (indices local to it).
struct SubMesh {
    std::vector<Vec3> VertexList;
    std::vector<Vec2> TexCoords;
    std::vector<Color> Colors;
    std::vector<int> IndexList;

    void AddVertex(Vec3 v, Vec2 uv, Color color);
    void AddTriangle(int a, int b, int c);
    int VertexCount() const { return int(VertexList.size()); }
};

// The sub-meshes of one card and their materials, kept parallel: sub-mesh k draws with
// material k. A deque, so a sub-mesh handed out stays where it is while more are added.
struct CardMesh {
    std::vector<std::shared_ptr<Material>> Materials;
    std::deque<SubMesh> MeshList;

    SubMesh& NewSubMesh(std::shared_ptr<Material> mat);
    std::vector<Vec3> GetCombinedVertices() const;
    std::vector<Vec2> GetCombinedTexCoords() const;
    std::vector<Color> GetCombinedColors() const;
};

// Texture -> sub-mesh, for one build.
using SubMeshTable = std::vector<std::pair<std::shared_ptr<Texture>, SubMesh*>>;

// Pip layouts: bit i of patternBits[p] puts a pip at patternPos[i] for pattern p.
inline constexpr int kPatternCount = 11;
inline constexpr int kPatternPositions = 17;
extern const int patternBits[kPatternCount];
// fractions of the inner face, x across and y down
extern const Vec2 patternPos[kPatternPositions];

// Half-extents of the face marks, in card units: the index glyph T, a pip S (an ace's is 2.5 S),
// the corner suit symbol E; t is the index column's offset.
inline constexpr Vec2 kIndexSize{0.175f, 0.175f};
inline constexpr Vec2 kPipSize{0.25f, 0.25f};
inline constexpr Vec2 kCornerSymbolSize{kPipSize.x / 2, kPipSize.y / 2};
inline constexpr float kAcePipScale = 2.5f;
inline constexpr float kIndexColumn = kIndexSize.x > kPipSize.x / 2 ? kIndexSize.x : kPipSize.x / 2;
// how far in front of the paper the face content lies
inline constexpr float kContentDepth = -0.01f;
// Each unit of Smooth adds a vertex to each of the eight corner fans; the data loader refuses
// more than this, so a bad file cannot build millions of vertices.
inline constexpr int kMaxSmooth = 64;

// Red (1, 0, 0, 1) for "Heart" and "Diamond", black otherwise.
Color GetSymbolColor(std::string_view symbol);

// Geometry primitives. Each appends to `data` with texture coordinates from `shape`.
Vec2 UV(const CardShape& shape, float tu, float tv);
// Axis-aligned quad around `pos` with half-extent `size`.
void Square(SubMesh& data, const CardShape& shape, Vec3 pos, Vec2 size, Color color);
// Any quad v0..v3 (two triangles 0-1-2, 0-2-3); the flips choose the texture corners.
void Square4(SubMesh& data, const CardShape& shape, Vec3 v0, Vec3 v1, Vec3 v2, Vec3 v3, Color color, bool vflip,
             bool hflip);
// A fan of three triangles around v4, a point on the edge v3-v0.
void Square5(SubMesh& data, const CardShape& shape, Vec3 v0, Vec3 v1, Vec3 v2, Vec3 v3, Vec3 v4, Color color,
             bool flip);
// A quarter-ellipse fan around v0 from the edge point v1 to the edge point v2, with `smooth`
// extra points on the arc (0: the single triangle v0 v1 v2).
void BuildCorner3(SubMesh& data, const CardShape& shape, Vec3 v0, Vec3 v1, Vec3 v2, int smooth);

// The sub-mesh that draws `shape`'s texture in this build; none for a missing shape. A new
// sub-mesh reuses `lastMat` when it has the shape's texture and the stock material's shader;
// otherwise it gets a new copy of the stock material with the shape's texture, which then
// becomes `lastMat`.
SubMesh* GetMesh(CardMesh& card, SubMeshTable& table, const CardShape* shape, const CardStockModel& stock,
                 std::shared_ptr<Material>& lastMat);

// Builds the card's sub-meshes: validates the stock, then the front paper, the face content,
// the indices and corner symbols and the back. None, with the error logged, when the definition
// is not valid or its paper shape is missing; every other missing shape is logged and left out.
std::optional<CardMesh> BuildCardMesh(const CardDef* definition, std::shared_ptr<Material>& lastMat, Log& log);

// The engine mesh of a built card: the combined vertex lists, one triangle list per sub-mesh
// (sub-mesh k's indices raised by the vertices before it), bounds and normals.
std::shared_ptr<Mesh> AssembleMesh(const CardMesh& card);

}  // namespace sundral::cards
