#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/gl/GlDrawList.h"
#include "engine/render/gl/GlStreamBuffer.h"

namespace eng {

/// Puts a pass's objects together for as few draws as it can: alike objects (same mesh and winding,
/// and for the cameras' passes the same material and program) go in one instanced call reading
/// their model matrices and colours from an instance buffer; runs of alike small meshes can instead
/// be transformed here into one vertex buffer and drawn as a single instance, as a software
/// rasteriser runs its whole vertex pipeline once per instance.
class GlBatcher {
  public:
    /// Index of a draw item with its sort key (depth) and program variant.
    struct Sorted {
        float key = 0;
        uint32_t index = 0;
        int variant = 0;
    };
    /// Alike objects drawn with one call.
    struct Batch {
        uint32_t firstInstance = 0, count = 0;
        uint32_t item = 0;  // the first object's, for mesh, material and winding
        int variant = 0;
        float key = 0;  // the nearest object's depth (opaque batches are drawn nearest first)
        /// Merged batches: the objects' vertices, already in world space, in the pass's merged
        /// buffer from this index on, drawn as one instance of the identity (0: drawn instanced).
        uint32_t mergedFirstIndex = 0;
        GLsizei mergedIndexCount = 0;
    };
    /// How Add puts objects together.
    enum class Grouping {
        None,        ///< one object per batch, in the list's order (transparent surfaces)
        ByMaterial,  ///< program, material, mesh and winding alike; batches nearest first (opaque)
        ByMesh,      ///< mesh and winding alike (depth only: shadow casters)
    };

    /// Runs of at least `mergeSmallObjects` alike objects of small meshes (see
    /// GlMeshCache::kSmallMeshVertices) are merged (0: never).
    explicit GlBatcher(int mergeSmallObjects) : mergeSmallObjects(mergeSmallObjects) {}
    ~GlBatcher();
    GlBatcher(const GlBatcher&) = delete;
    GlBatcher& operator=(const GlBatcher&) = delete;

    /// Starts a pass's instance and merged data.
    void Begin();
    /// Appends the instances of a list of `items` as batches (reordering the list to group it).
    void Add(const std::vector<GlDrawItem>& items, std::vector<Sorted>& list, Grouping grouping,
             std::vector<Batch>& out);
    /// Uploads the pass's instances and merged vertices, before its draws.
    void Upload();
    /// Binds the vertex array a batch draws from and issues its draw.
    void Draw(const std::vector<GlDrawItem>& items, const Batch& batch) const;

  private:
    /// Puts a run of alike small objects into the merged buffer, world space, as one batch; false
    /// (nothing added) where they do not qualify.
    bool Merge(const std::vector<GlDrawItem>& items, const std::vector<Sorted>& list, size_t first,
               size_t end, bool byMaterial, Batch& batch);
    /// Whether the merged buffer already holds this pass's merged vertices and indices.
    bool MergedAsUploaded() const;
    /// Points the bound vertex array's instance attributes at a batch's first instance.
    void BindInstances(uint32_t firstInstance) const;

    int mergeSmallObjects = 0;
    std::vector<RenderInstance> instances;
    GLuint instanceBuffer = 0;
    size_t instanceCapacity = 0;
    std::vector<GlMeshCache::Vertex> mergedVertices;
    std::vector<uint32_t> mergedIndices;
    /// Taken afresh by each pass that merges (the shadow pass and the cameras') when what it merged
    /// differs from what the buffer holds.
    GlStreamBuffer merged{sizeof(GlMeshCache::Vertex), GlMeshCache::DescribeVertexLayout, true};
    /// What the merged buffer holds.
    std::vector<GlMeshCache::Vertex> uploadedVertices;
    std::vector<uint32_t> uploadedIndices;
};

}  // namespace eng
