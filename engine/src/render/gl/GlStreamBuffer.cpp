/*
 * Copies a batch of vertices and 32-bit indices into GL buffers behind one vertex array, which the
 * first upload creates. Each upload replaces the previous contents from offset zero, either by
 * giving the buffers new storage or by overwriting storage that grows with slack, as freshStore
 * selects.
 */
#include "engine/render/gl/GlStreamBuffer.h"

#include <cassert>

#include "engine/FrameProfile.h"

namespace eng {

GlStreamBuffer::~GlStreamBuffer() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ebo) glDeleteBuffers(1, &ebo);
}

// Records its pointers against the bound vertex array and GL_ARRAY_BUFFER, so both must be bound
// first. Colour bytes are normalised: 255 reaches the shader as 1.0.
void GlStreamBuffer::DescribeUiLayout() {
    const GLsizei stride = sizeof(UIVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UIVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(UIVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, uv)));
}

void GlStreamBuffer::Create() {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // The index buffer binding is part of the vertex array's state, so binding the array in
    // UploadBytes brings this buffer back with it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    describeLayout();
}

void GlStreamBuffer::UploadBytes(const void* vertices, size_t size, size_t vertexCount,
                                 const uint32_t* indices, size_t indexCount) {
    assert(size == vertexSize);
    (void)size;
    if (!vao) Create();
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    FrameProfile::CountUpload(int64_t(vertexCount * vertexSize + indexCount * sizeof(uint32_t)));
    // New storage for both buffers lets the driver keep the old one for draws still reading it,
    // instead of waiting for them.
    if (freshStore) {
        FrameProfile::Count(FrameEvent::BufferStores, 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCount * vertexSize), vertices, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCount * sizeof(uint32_t)), indices,
                     GL_STREAM_DRAW);
        return;
    }
    if (vertexCount > vertexCapacity) {
        // Growing by half plus a constant avoids reallocating for small increases: 100 vertices
        // reserve 100 + 50 + 64 = 214. The new store is empty, which is fine because the whole
        // batch is written next.
        vertexCapacity = vertexCount + vertexCount / 2 + 64;
        FrameProfile::Count(FrameEvent::BufferStores);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCapacity * vertexSize), nullptr, GL_DYNAMIC_DRAW);
    }
    if (vertexCount) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertexCount * vertexSize), vertices);
    if (indexCount > indexCapacity) {
        indexCapacity = indexCount + indexCount / 2 + 96;
        FrameProfile::Count(FrameEvent::BufferStores);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCapacity * sizeof(uint32_t)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    if (indexCount)
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(indexCount * sizeof(uint32_t)), indices);
}

}  // namespace eng
