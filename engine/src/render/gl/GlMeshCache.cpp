/*
 * Keeps GL buffers for each mesh, keyed by its address, and uploads again only when the mesh's
 * version or owner has changed. Get is the way in: it finds or creates the entry and calls Upload
 * when needed, which checks the mesh, fills in absent attributes, computes bounds and sends the
 * data. Entries hold their mesh weakly, so CollectGarbage can free the buffers of meshes that have
 * gone. Calls that create or delete buffers need a current GL context.
 */
#include "engine/render/gl/GlMeshCache.h"

#include <algorithm>
#include <cstddef>
#include <glm/geometric.hpp>

#include "engine/FrameProfile.h"
#include "engine/Log.h"

namespace eng {

namespace {

uint8_t ToByte(float v) {
    // Adding a half rounds to the nearest step, since the cast cuts off: 0.5 becomes 128, and 1
    // becomes 255.5 and so 255.
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

std::string Label(const Mesh& m) {
    if (!m.path.empty()) return m.path;
    return m.name.empty() ? std::string("<unnamed mesh>") : m.name;
}

}  // namespace

GlMeshCache::~GlMeshCache() {
    Clear();
}

void GlMeshCache::Release(Entry& e) {
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    if (e.vbo) glDeleteBuffers(1, &e.vbo);
    if (e.ebo) glDeleteBuffers(1, &e.ebo);
    // Zeroed names make a second release harmless and tell Upload to create new buffers.
    e.vao = e.vbo = e.ebo = 0;
}

void GlMeshCache::Clear() {
    for (auto& [mesh, entry] : entries) Release(entry);
    entries.clear();
}

void GlMeshCache::CollectGarbage() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.owner.expired()) {
            Release(it->second);
            // Erasing invalidates the iterator, so the loop goes on from the one returned.
            // Pointers that Get returned for this entry end here.
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

const GlMeshCache::Entry* GlMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return nullptr;
    auto [it, inserted] = entries.try_emplace(mesh.get());
    Entry& e = it->second;
    // A dead mesh's address taken by a new one reads as a different owner.
    const bool sameOwner = !inserted && e.owner.lock() == mesh;
    if (sameOwner && e.version == mesh->version) return &e;
    // On a reused address the entry keeps its GL names, and Upload refills those buffers for the
    // new mesh.
    e.owner = mesh;
    Upload(*mesh, e);
    return &e;
}

void GlMeshCache::Upload(const Mesh& m, Entry& e) {
    ++uploads;
    FrameProfile::Count(FrameEvent::MeshUploads);
    // Recorded before the checks, so a faulty mesh is reported once per version and not on every
    // Get.
    e.version = m.version;
    // Stays false through each early return below, so a rejected mesh is never drawn from the
    // buffers of its earlier version.
    e.drawable = false;
    e.indexCount = 0;
    e.vertices.clear();
    e.indices.clear();
    const size_t n = m.positions.size();
    if (n == 0 || m.indices.empty()) return;
    if (m.indices.size() % 3 != 0) {
        Log::Error("Renderer: mesh " + Label(m) + " has " + std::to_string(m.indices.size()) +
                   " indices, not whole triangles; not drawn");
        return;
    }
    // An index past the end would make the GPU read outside the vertex buffer, so one is enough to
    // reject the mesh.
    for (uint32_t i : m.indices)
        if (i >= n) {
            Log::Error("Renderer: mesh " + Label(m) + " has index " + std::to_string(i) + " past its " +
                       std::to_string(n) + " vertices; not drawn");
            return;
        }
    // An attribute is used only with exactly one value per vertex; otherwise normals are computed,
    // uvs are zero and colours white.
    const bool hasNormals = m.normals.size() == n;
    const bool hasUvs = m.uvs.size() == n;
    const bool hasColors = m.colors.size() == n;
    if (!m.normals.empty() && !hasNormals)
        Log::Warning("Renderer: mesh " + Label(m) + " has " + std::to_string(m.normals.size()) +
                     " normals for " + std::to_string(n) + " vertices; normals recomputed");
    if (!m.uvs.empty() && !hasUvs)
        Log::Warning("Renderer: mesh " + Label(m) + " has a uv count unlike its vertex count; uvs ignored");
    if (!m.colors.empty() && !hasColors)
        Log::Warning("Renderer: mesh " + Label(m) +
                     " has a colour count unlike its vertex count; colours ignored");

    if (!hasNormals) {
        // Same rule as Mesh::RecalculateNormals, without touching the shared mesh.
        normalScratch.assign(n, Vec3(0));
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
            // The cross product is as long as twice the triangle's area, so larger triangles weigh
            // more in the shared normal.
            const Vec3 fn = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
            normalScratch[a] += fn;
            normalScratch[b] += fn;
            normalScratch[c] += fn;
        }
        // A vertex used by no triangle, or only by flat ones, sums to zero and cannot be
        // normalised, so it gets an upward normal.
        for (Vec3& v : normalScratch) v = glm::length(v) > 0 ? glm::normalize(v) : Vec3(0, 1, 0);
    }

    scratch.resize(n);
    // Starting from a real vertex keeps the origin out of the box unless the mesh reaches it.
    e.boundsMin = e.boundsMax = m.positions[0];
    for (size_t i = 0; i < n; ++i) {
        Vertex& v = scratch[i];
        v.position = m.positions[i];
        v.normal = hasNormals ? m.normals[i] : normalScratch[i];
        v.uv = hasUvs ? m.uvs[i] : Vec2(0);
        const Vec4 c = hasColors ? m.colors[i] : Vec4(1);
        v.color[0] = ToByte(c.x);
        v.color[1] = ToByte(c.y);
        v.color[2] = ToByte(c.z);
        v.color[3] = ToByte(c.w);
        e.boundsMin = glm::min(e.boundsMin, v.position);
        e.boundsMax = glm::max(e.boundsMax, v.position);
    }

    // The vertex array remembers the element buffer and the attribute layout, so they are set up
    // only when it is created.
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ebo);
        glBindVertexArray(e.vao);
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
        DescribeVertexLayout();
    } else {
        glBindVertexArray(e.vao);
        // The array buffer binding is not part of the vertex array, so it must be bound again for
        // the upload below.
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    }
    FrameProfile::Count(FrameEvent::BufferStores, 2);
    FrameProfile::CountUpload(int64_t(n * sizeof(Vertex) + m.indices.size() * sizeof(uint32_t)));
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(n * sizeof(Vertex)), scratch.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    e.indexCount = GLsizei(m.indices.size());
    e.drawable = true;
    // The CPU copy is what GlBatcher::Merge transforms; for larger meshes it stays empty, which
    // rules out merging.
    if (n <= kSmallMeshVertices) {
        e.vertices.assign(scratch.begin(), scratch.end());
        e.indices = m.indices;
    }
}

// The vertex array and its vertex buffer must both be bound, as each pointer call captures the
// current array buffer.
void GlMeshCache::DescribeVertexLayout() {
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    // Normalised bytes reach the shader as 0 to 1, so 255 reads as 1.0, undoing ToByte's scaling.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    // 4 to 11 advance per instance; the drawer points them into its instance buffer per draw.
    for (GLuint a = kFirstInstanceAttribute; a < kFirstInstanceAttribute + kInstanceAttributes; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
}

}  // namespace eng
