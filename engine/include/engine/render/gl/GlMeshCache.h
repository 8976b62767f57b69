#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"

namespace eng {

/// GPU copies of meshes: uploaded on first use, refreshed when a mesh's `version` changes, freed once the
/// mesh itself is gone. Keyed by the mesh's address and checked against a weak reference, so a new mesh
/// at a dead one's address is uploaded afresh.
class GlMeshCache {
  public:
    /// The vertex layout the surface shaders read.
    struct Vertex {
        Vec3 position;
        Vec3 normal;
        Vec2 uv;
        uint8_t color[4];
    };
    /// Meshes up to this many vertices keep their vertices on the CPU as well, for drawers that put
    /// many small objects into one vertex buffer.
    static constexpr size_t kSmallMeshVertices = 64;

    /// One mesh on the GPU: interleaved position, normal, uv and 8-bit colour; 32-bit indices.
    /// Every mesh's vertex array takes attributes 0-3 (position, normal, uv, colour) from the mesh and
    /// 4-11 per instance (model matrix, normal matrix, base colour) from wherever the drawer points them.
    static constexpr GLuint kFirstInstanceAttribute = 4, kInstanceAttributes = 8;

    struct Entry {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
        /// Object-space bounds of the positions.
        Vec3 boundsMin{0}, boundsMax{0};
        /// False for meshes with nothing to draw or broken data (reported once per version).
        bool drawable = false;
        uint32_t version = 0;
        std::weak_ptr<const Mesh> owner;
        /// The uploaded vertices and indices, kept for small meshes only (empty otherwise).
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
    };

    /// Describes the vertex layout on the bound vertex array, reading the bound array buffer:
    /// attributes 0-3 from a Vertex, and 4-11 enabled to advance per instance.
    static void DescribeVertexLayout();

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    /// The GPU copy of a mesh, uploading it when it is new or changed. Never null for a non-null mesh.
    const Entry* Get(const std::shared_ptr<Mesh>& mesh);
    /// Frees the copies of meshes that no longer exist.
    void CollectGarbage();
    /// Frees everything.
    void Clear();
    /// Number of meshes held.
    size_t size() const { return entries.size(); }
    /// How many uploads happened (first uploads and refreshes).
    uint64_t uploadCount() const { return uploads; }

  private:
    void Upload(const Mesh& mesh, Entry& entry);
    static void Release(Entry& entry);

    std::unordered_map<const Mesh*, Entry> entries;
    std::vector<Vertex> scratch;
    std::vector<Vec3> normalScratch;
    uint64_t uploads = 0;
};

}  // namespace eng
