// Mesh triangle lists, bounds and normals.
#include "core/mesh.h"

#include <algorithm>

#include "core/engine.h"

namespace sundral {

// Keeps a mesh's triangles as separate index lists over shared vertex arrays and derives bounds
// and normals from them on request. SetTriangles fills the lists, while the getters, the normal
// pass and the validity check read them. At least one list remains even after Clear or a requested
// count of zero. Nothing refreshes by itself: after editing vertices or triangles the caller runs
// the Recalculate methods, and MeshRenderer::bounds works from the stored box, so a stale one
// carries through.
void Mesh::SetSubMeshCount(int count) { subMeshes_.resize(size_t(std::max(1, count))); }

void Mesh::SetTriangles(std::vector<int> indices, int subMesh) {
    if (subMesh < 0) return;
    // Lists skipped over stay empty: setting index 3 on a fresh mesh makes four lists.
    if (size_t(subMesh) >= subMeshes_.size()) subMeshes_.resize(size_t(subMesh) + 1);
    // A trailing partial triangle is cut off: 8 indices become 8 - 2 = 6.
    indices.resize(indices.size() - indices.size() % 3);
    subMeshes_[size_t(subMesh)] = std::move(indices);
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    // Static, so the reference returned for an absent list stays valid after the call.
    static const std::vector<int> kNone;
    return subMesh >= 0 && size_t(subMesh) < subMeshes_.size() ? subMeshes_[size_t(subMesh)] : kNone;
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> out;
    for (const auto& s : subMeshes_) out.insert(out.end(), s.begin(), s.end());
    return out;
}

void Mesh::Clear() {
    vertices.clear();
    uv.clear();
    colors.clear();
    normals.clear();
    subMeshes_.assign(1, {});
    bounds = {};
}

void Mesh::RecalculateBounds() { bounds = Bounds::Around(vertices.data(), vertices.size()); }

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3{});
    for (const auto& list : subMeshes_) {
        for (size_t i = 0; i + 2 < list.size(); i += 3) {
            int a = list[i], b = list[i + 1], c = list[i + 2];
            // A bad triangle is skipped and the rest still count. Negatives are tested first,
            // since the cast to size_t is only meaningful for the rest.
            if (a < 0 || b < 0 || c < 0 || size_t(std::max({a, b, c})) >= vertices.size()) continue;
            // Seen clockwise from the front in camera space (x right, y up, z forward),
            // (b - a) x (c - a) points back towards the viewer.
            Vec3 n = Vec3::Cross(vertices[size_t(b)] - vertices[size_t(a)], vertices[size_t(c)] - vertices[size_t(a)]);
            // The cross product is left unnormalised, its length being twice the triangle's area,
            // so larger faces weigh more in the sum.
            normals[size_t(a)] += n;
            normals[size_t(b)] += n;
            normals[size_t(c)] += n;
        }
    }
    for (auto& n : normals) n = n.Normalized();
}

bool Mesh::IndicesAreValid() const {
    for (const auto& list : subMeshes_)
        for (int i : list)
            if (i < 0 || size_t(i) >= vertices.size()) return false;
    return true;
}

std::shared_ptr<Mesh> Mesh::Cube(float size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Cube";
    float h = size * 0.5f;
    // each face: its normal, two axes spanning it, and a colour
    struct Face {
        Vec3 n, u, v;
        Color c;
    };
    const Face faces[6] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {0.95f, 0.75f, 0.2f, 1}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, {0.2f, 0.6f, 0.95f, 1}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0.9f, 0.3f, 0.35f, 1}},    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {0.35f, 0.85f, 0.4f, 1}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0.85f, 0.45f, 0.95f, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}, {0.95f, 0.95f, 0.95f, 1}},
    };
    std::vector<int> tris;
    for (const Face& f : faces) {
        // Read before this face's corners are added: the third face starts at 8 and gets 8, 9, 10
        // and 8, 10, 11. Corners are not shared between faces, so each face keeps its own flat
        // normal.
        int base = int(mesh->vertices.size());
        Vec3 centre = f.n * h;
        // corners top-left, top-right, bottom-right, bottom-left as seen from outside
        mesh->vertices.push_back(centre - f.u * h + f.v * h);
        mesh->vertices.push_back(centre + f.u * h + f.v * h);
        mesh->vertices.push_back(centre + f.u * h - f.v * h);
        mesh->vertices.push_back(centre - f.u * h - f.v * h);
        for (Vec2 t : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) mesh->uv.push_back(t);
        for (int k = 0; k < 4; ++k) mesh->colors.push_back(f.c);
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh->SetTriangles(std::move(tris));
    mesh->RecalculateBounds();
    // Needs the triangle list as well as the vertices, so it must follow SetTriangles.
    mesh->RecalculateNormals();
    return mesh;
}

Bounds MeshRenderer::bounds() const {
    auto* filter = gameObject().GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) return Renderer::bounds();
    Bounds local = filter->mesh->bounds;
    Vec3 lo = local.min(), hi = local.max();
    // A rotated box no longer lines up with the world axes, so its corners are moved and enclosed
    // anew. The bits of i pick the corner: 5 is binary 101, giving hi.x, lo.y, hi.z.
    Vec3 corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = transform().TransformPoint({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
    return Bounds::Around(corners, 8);
}

}  // namespace sundral
