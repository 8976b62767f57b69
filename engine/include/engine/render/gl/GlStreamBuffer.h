#pragma once
#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>

#include "engine/ui/UIVertex.h"

namespace eng {

/// Vertices and indices rewritten every frame (UI, particles, merged meshes). By default in the UI
/// vertex layout (position, 8-bit colour, uv) with GL buffers that only grow, so a steady frame
/// reallocates nothing; a buffer rewritten more than once a frame takes a fresh store each time
/// instead, as the rasteriser may still read the last one.
class GlStreamBuffer {
  public:
    GlStreamBuffer() = default;
    /// A buffer of `vertexSize`-byte vertices whose attributes `describeLayout` sets up on the bound
    /// vertex array and array buffer.
    GlStreamBuffer(size_t vertexSize, void (*describeLayout)(), bool freshStoreEachUpload)
        : vertexSize(vertexSize), describeLayout(describeLayout), freshStore(freshStoreEachUpload) {}
    ~GlStreamBuffer();
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

    /// Uploads this frame's data and leaves the vertex array bound.
    template <class Vertex>
    void Upload(const Vertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount) {
        UploadBytes(vertices, sizeof(Vertex), vertexCount, indices, indexCount);
    }
    /// Binds the vertex array (after Upload).
    void Bind() const { glBindVertexArray(vao); }

  private:
    static void DescribeUiLayout();
    void Create();
    void UploadBytes(const void* vertices, size_t size, size_t vertexCount, const uint32_t* indices,
                     size_t indexCount);
    size_t vertexSize = sizeof(UIVertex);
    void (*describeLayout)() = DescribeUiLayout;
    bool freshStore = false;
    GLuint vao = 0, vbo = 0, ebo = 0;
    size_t vertexCapacity = 0, indexCapacity = 0;
};

}  // namespace eng
