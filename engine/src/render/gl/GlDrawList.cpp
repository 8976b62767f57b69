/*
 * Turns render items into draw items with a cached GL mesh and a world-space box, leaving out
 * those whose mesh is missing or not drawable. The results point into the render list and the mesh
 * cache, so neither may drop or move its entries while they are in use.
 */
#include "engine/render/gl/GlDrawList.h"

namespace eng {

void GlDrawList::Build(const RenderList& list, GlMeshCache& meshes) {
    items.clear();
    for (const RenderItem& source : list.items) {
        const GlMeshCache::Entry* mesh = meshes.Get(source.mesh);
        if (!mesh || !mesh->drawable) continue;
        GlDrawItem& item = items.emplace_back();
        item.mesh = mesh;
        item.material = source.material;
        item.instance = &source.instance;
        item.castShadows = source.castShadows;
        item.receiveShadows = source.receiveShadows;
        item.transparent = source.transparent;
        item.mirrored = source.mirrored;
        item.layerBit = source.layerBit;
        const glm::mat4& model = source.instance.model;
        const glm::mat3 linear(model);
        const glm::vec3 centre = 0.5f * (mesh->boundsMin + mesh->boundsMax);
        const glm::vec3 half = 0.5f * (mesh->boundsMax - mesh->boundsMin);
        const glm::vec3 worldCentre = glm::vec3(model * glm::vec4(centre, 1));
        // Absolute values give an axis-aligned box that encloses the transformed one: half extents
        // (1, 1, 1) turned 45 degrees about z become about (1.41, 1.41, 1).
        const glm::mat3 absolute(glm::abs(linear[0]), glm::abs(linear[1]), glm::abs(linear[2]));
        const glm::vec3 worldHalf = absolute * half;
        item.worldMin = worldCentre - worldHalf;
        item.worldMax = worldCentre + worldHalf;
    }
}

}  // namespace eng
