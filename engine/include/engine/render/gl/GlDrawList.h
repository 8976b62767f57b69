#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/RenderList.h"
#include "engine/render/gl/GlMeshCache.h"

namespace eng {

/// A render list item with its mesh on the GPU and its world-space bounds.
struct GlDrawItem {
    const GlMeshCache::Entry* mesh = nullptr;
    const Material* material = nullptr;
    /// The item's per-instance data, in the render list.
    const RenderInstance* instance = nullptr;
    glm::vec3 worldMin{0}, worldMax{0};
    bool castShadows = true, receiveShadows = true, transparent = false, mirrored = false;
    uint32_t layerBit = 1;
};

/// The drawable items of a render list, as the shadow and surface passes read them: each mesh
/// uploaded (or refreshed) once, items whose mesh has nothing to draw left out. Points into the
/// render list, which must outlive it for the frame.
class GlDrawList {
  public:
    std::vector<GlDrawItem> items;

    /// Rebuilds the list from a render list's items.
    void Build(const RenderList& list, GlMeshCache& meshes);
};

}  // namespace eng
