#pragma once
#include <cstdint>
#include <vector>

#include "engine/ui/UIVertex.h"

namespace eng {

/// The mesh a graphic builds and its mesh effects modify: indexed triangles, quads as 4 vertices
/// (top-left, top-right, bottom-right, bottom-left) and 6 indices. Clear keeps the buffers' capacity,
/// so rebuilding a mesh of the same size does not allocate.
class VertexHelper {
  public:
    /// Drops every vertex and index, keeping the storage.
    void Clear();
    /// Number of vertices.
    int currentVertCount() const { return int(vertices.size()); }
    /// Number of indices (three per triangle).
    int currentIndexCount() const { return int(indices.size()); }

    /// Copies vertex i into v.
    void PopulateUIVertex(UIVertex& v, int i) const { v = vertices[size_t(i)]; }
    /// Overwrites vertex i.
    void SetUIVertex(const UIVertex& v, int i) { vertices[size_t(i)] = v; }
    /// Appends a vertex.
    void AddVert(const UIVertex& v) { vertices.push_back(v); }
    /// Appends a vertex from its parts.
    void AddVert(const glm::vec3& position, Color32 color, const glm::vec2& uv);
    /// Appends a triangle of existing vertices.
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    /// Appends a quad given in the order top-left, top-right, bottom-right, bottom-left.
    void AddUIVertexQuad(const UIVertex quad[4]);
    /// Writes the mesh as a triangle list (three vertices per triangle) into out, reusing its storage.
    void GetUIVertexStream(std::vector<UIVertex>& out) const;
    /// Replaces the mesh with a triangle list.
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);

    /// Direct access for effects that rewrite the buffers in place.
    std::vector<UIVertex>& Vertices() { return vertices; }
    const std::vector<UIVertex>& Vertices() const { return vertices; }
    /// Direct access to the index buffer.
    std::vector<uint32_t>& Indices() { return indices; }
    const std::vector<uint32_t>& Indices() const { return indices; }

  private:
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
};

}  // namespace eng
