#include "engine/render/gl/GlStreamBuffer.h"

namespace eng {

GlStreamBuffer::~GlStreamBuffer() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ebo) glDeleteBuffers(1, &ebo);
}

void GlStreamBuffer::Create() {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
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

void GlStreamBuffer::Upload(const UIVertex* vertices, size_t vertexCount, const uint32_t* indices,
                            size_t indexCount) {
    if (!vao) Create();
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    if (vertexCount > vertexCapacity) {
        vertexCapacity = vertexCount + vertexCount / 2 + 64;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCapacity * sizeof(UIVertex)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    if (vertexCount)
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertexCount * sizeof(UIVertex)), vertices);
    if (indexCount > indexCapacity) {
        indexCapacity = indexCount + indexCount / 2 + 96;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCapacity * sizeof(uint32_t)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    if (indexCount)
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(indexCount * sizeof(uint32_t)), indices);
}

}  // namespace eng
