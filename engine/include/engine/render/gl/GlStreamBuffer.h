#pragma once
#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>

#include "engine/ui/UIVertex.h"

namespace eng {

/// Vertices and indices rewritten every frame (UI, particles), in the UI vertex layout: position,
/// 8-bit colour, uv. The GL buffers only grow, so a steady frame reallocates nothing.
class GlStreamBuffer {
  public:
    GlStreamBuffer() = default;
    ~GlStreamBuffer();
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

    /// Uploads this frame's data and leaves the vertex array bound.
    void Upload(const UIVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount);
    /// Binds the vertex array (after Upload).
    void Bind() const { glBindVertexArray(vao); }

  private:
    void Create();
    GLuint vao = 0, vbo = 0, ebo = 0;
    size_t vertexCapacity = 0, indexCapacity = 0;
};

}  // namespace eng
