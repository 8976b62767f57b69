/*
 * Sorts draw items into runs that share a mesh, and draws each run with one instanced call or, for
 * small meshes, as one merged piece of world-space geometry. The order of calls is Begin, then Add
 * for each list, then Upload, then Draw for the batches. Batches hold only offsets into the
 * instance and index arrays that Add fills, so they are valid for the data of the Upload that
 * follows them and not past the next Begin.
 */
#include "engine/render/gl/GlBatcher.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/FrameProfile.h"

namespace eng {

GlBatcher::~GlBatcher() {
    // The GL context must still be current here. The name is zero if nothing was ever uploaded.
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
}

// The copies of the last uploaded merge are left alone, since Upload compares against them.
void GlBatcher::Begin() {
    instances.clear();
    mergedVertices.clear();
    mergedIndices.clear();
}

void GlBatcher::Upload() {
    if (!instanceBuffer) glGenBuffers(1, &instanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // A fresh store each time: the rasteriser may still read the last one (the previous pass's).
    instanceCapacity = std::max(instanceCapacity, instances.size());
    FrameProfile::Count(FrameEvent::BufferStores);
    FrameProfile::CountUpload(int64_t(instances.size() * sizeof(RenderInstance)));
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity * sizeof(RenderInstance)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(instances.size() * sizeof(RenderInstance)),
                    instances.data());
    if (mergedIndices.empty()) return;
    // Resting objects (the prick marks) merge to the same vertices frame after frame: the buffer
    // already holds them, and the driver need not copy them into a new store.
    if (MergedAsUploaded()) return;
    merged.Upload(mergedVertices.data(), mergedVertices.size(), mergedIndices.data(), mergedIndices.size());
    // The element buffer binding belongs to the bound vertex array, so none is left bound for
    // later code to alter.
    glBindVertexArray(0);
    uploadedVertices.assign(mergedVertices.begin(), mergedVertices.end());
    uploadedIndices.assign(mergedIndices.begin(), mergedIndices.end());
}

bool GlBatcher::MergedAsUploaded() const {
    // Sizes are compared first, so the byte comparison cannot run past the shorter array. A
    // mismatch between equal values, such as 0 and -0, costs only an extra upload.
    return mergedVertices.size() == uploadedVertices.size() &&
           mergedIndices.size() == uploadedIndices.size() &&
           std::memcmp(mergedVertices.data(), uploadedVertices.data(),
                       mergedVertices.size() * sizeof(GlMeshCache::Vertex)) == 0 &&
           std::memcmp(mergedIndices.data(), uploadedIndices.data(),
                       mergedIndices.size() * sizeof(uint32_t)) == 0;
}

// The items must be the same list that Add was given, since the batch refers to its lead item by
// index.
void GlBatcher::Draw(const std::vector<GlDrawItem>& items, const Batch& b) const {
    const GlDrawItem& it = items[b.item];
    // Front faces are clockwise in the left-handed world; a mirroring transform turns them round.
    glFrontFace(it.mirrored ? GL_CCW : GL_CW);
    if (b.mergedIndexCount > 0) {
        merged.Bind();
        BindInstances(b.firstInstance);
        // The offset is in bytes: a first index of 300 starts at byte 1200. The vertices are
        // already placed in the world, so one instance is drawn.
        glDrawElementsInstanced(GL_TRIANGLES, b.mergedIndexCount, GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(uintptr_t(b.mergedFirstIndex) * sizeof(uint32_t)), 1);
    } else {
        glBindVertexArray(it.mesh->vao);
        BindInstances(b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, it.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(b.count));
    }
}

// Tries to turn a run into one piece of geometry by transforming a copy of the mesh for each
// object. Both refusals come before anything is appended, so Add can fall back to plain instances.
bool GlBatcher::Merge(const std::vector<GlDrawItem>& items, const std::vector<Sorted>& list, size_t first,
                      size_t end, bool byMaterial, Batch& b) {
    const GlDrawItem& lead = items[list[first].index];
    const GlMeshCache::Entry& mesh = *lead.mesh;
    // The setting is the shortest run worth merging, and zero or less turns merging off: at 8, a
    // run of 7 stays instanced. The mesh cache keeps vertices on the CPU only for small meshes, so
    // larger ones stop here too.
    if (mergeSmallObjects <= 0 || end - first < size_t(mergeSmallObjects) || mesh.vertices.empty())
        return false;
    // One instance carries the base colour for all of them.
    if (byMaterial)
        for (size_t k = first + 1; k < end; ++k)
            if (items[list[k].index].instance->baseColor != lead.instance->baseColor) return false;
    b.mergedFirstIndex = uint32_t(mergedIndices.size());
    for (size_t k = first; k < end; ++k) {
        const RenderInstance& in = *items[list[k].index].instance;
        const glm::mat3 normalMatrix(glm::vec3(in.normal[0]), glm::vec3(in.normal[1]),
                                     glm::vec3(in.normal[2]));
        // Each copy's indices are shifted past the vertices before it: with 24 vertices a copy,
        // index 3 of the second copy becomes 27 in an empty buffer.
        const uint32_t base = uint32_t(mergedVertices.size());
        for (const GlMeshCache::Vertex& v : mesh.vertices) {
            GlMeshCache::Vertex& w = mergedVertices.emplace_back(v);
            w.position = glm::vec3(in.model * glm::vec4(v.position, 1.0f));
            w.normal = normalMatrix * v.normal;
        }
        for (uint32_t i : mesh.indices) mergedIndices.push_back(base + i);
    }
    b.mergedIndexCount = GLsizei(mergedIndices.size() - b.mergedFirstIndex);
    // Stands for the whole run. Add set the batch's firstInstance to the size of this array just
    // before, which is the slot this takes.
    RenderInstance& identity = instances.emplace_back();
    for (int c = 0; c < 3; ++c) identity.normal[c][c] = 1.0f;
    identity.baseColor = lead.instance->baseColor;
    return true;
}

// The draw call used has no base instance, so the attributes are pointed at the run's first
// instance instead. The pointers are stored in the bound vertex array, which must therefore be
// bound first.
void GlBatcher::BindInstances(uint32_t firstInstance) const {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei stride = sizeof(RenderInstance);
    const uintptr_t base = uintptr_t(firstInstance) * sizeof(RenderInstance);
    const GLuint a = GlMeshCache::kFirstInstanceAttribute;
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(
            a + c, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(base + offsetof(RenderInstance, model) + c * sizeof(glm::vec4)));
    // The normal matrix columns are stored as four floats each but read as three, hence the vec4
    // step. The model takes locations a to a + 3, these a + 4 to a + 6, and the base colour a + 7.
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(
            a + 4 + c, 3, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(base + offsetof(RenderInstance, normal) + c * sizeof(glm::vec4)));
    glVertexAttribPointer(a + 7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(RenderInstance, baseColor)));
}

// Replaces the batches in out but appends to the instances and merged geometry, so several lists
// can share one Upload. Unless grouping is None, the list itself is reordered.
void GlBatcher::Add(const std::vector<GlDrawItem>& items, std::vector<Sorted>& list, Grouping grouping,
                    std::vector<Batch>& out) {
    out.clear();
    const bool byMaterial = grouping == Grouping::ByMaterial;
    auto alike = [&items, byMaterial](const Sorted& a, const Sorted& b) {
        const GlDrawItem &x = items[a.index], &y = items[b.index];
        return x.mesh == y.mesh && x.mirrored == y.mirrored &&
               (!byMaterial || (a.variant == b.variant && x.material == y.material));
    };
    if (grouping != Grouping::None) {
        // Alike objects side by side, each run nearest first; by material, the runs then go nearest
        // first by their nearest object, so the rasteriser's depth test still rejects most hidden
        // pixels early.
        std::sort(list.begin(), list.end(), [&items, byMaterial](const Sorted& a, const Sorted& b) {
            const GlDrawItem &x = items[a.index], &y = items[b.index];
            if (byMaterial) {
                if (a.variant != b.variant) return a.variant < b.variant;
                if (x.material != y.material) return x.material < y.material;
            }
            if (x.mesh != y.mesh) return x.mesh < y.mesh;
            if (x.mirrored != y.mirrored) return x.mirrored < y.mirrored;
            if (a.key != b.key) return a.key < b.key;
            // The sort is not stable, so the index settles ties and equal keys give the same order
            // each frame.
            return a.index < b.index;
        });
    }
    // After sorting, alike objects are neighbours, so comparing each with the one before finds
    // whole runs: meshes A, A, B give batches of 2 and 1. Without grouping each object is its own
    // batch in the order given.
    for (size_t first = 0; first < list.size();) {
        size_t end = first + 1;
        if (grouping != Grouping::None)
            while (end < list.size() && alike(list[end - 1], list[end])) ++end;
        const Sorted& s = list[first];
        Batch& b = out.emplace_back();
        // The first of a sorted run has the lowest key, so it serves as the batch's lead item and
        // its key places the batch.
        b = {uint32_t(instances.size()), uint32_t(end - first), s.index, s.variant, s.key};
        if (grouping == Grouping::None || !Merge(items, list, first, end, byMaterial, b))
            for (size_t k = first; k < end; ++k) instances.push_back(*items[list[k].index].instance);
        first = end;
    }
    if (byMaterial)
        std::sort(out.begin(), out.end(), [](const Batch& a, const Batch& b) {
            if (a.key != b.key) return a.key < b.key;
            // Each batch starts at a different instance, so this leaves no ties.
            return a.firstInstance < b.firstInstance;
        });
}

}  // namespace eng
