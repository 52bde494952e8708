// Meshes: vertices with texture coordinates and colours, and one or more triangle lists
// (sub-meshes), each drawn with the renderer's material of the same index.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/renderer.h"

namespace sundral {

class Mesh {
public:
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
    std::vector<Color> colors;
    std::vector<Vec3> normals;

    int subMeshCount() const { return int(subMeshes_.size()); }
    // Grows or shrinks the number of triangle lists (at least one).
    void SetSubMeshCount(int count);
    // Three indices per triangle into `vertices`; an index out of range drops the list (logged by
    // the renderer when drawn) rather than reading past the vertices.
    void SetTriangles(std::vector<int> indices, int subMesh = 0);
    const std::vector<int>& GetTriangles(int subMesh = 0) const;
    // Every triangle list, one after the other.
    std::vector<int> triangles() const;
    void Clear();

    // Local bounds of the vertices.
    Bounds bounds;
    void RecalculateBounds();
    // Per-vertex normals: the normalised sum of the faces around each vertex, facing the side
    // from which the triangle is seen clockwise.
    void RecalculateNormals();
    // True when every index of every list names a vertex.
    bool IndicesAreValid() const;

    // A unit cube centred on the origin, one sub-mesh, faces coloured for a quick look.
    static std::shared_ptr<Mesh> Cube(float size = 1.0f);

private:
    std::vector<std::vector<int>> subMeshes_{std::vector<int>{}};
};

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public Renderer {
public:
    Bounds bounds() const override;
};

}  // namespace sundral
