#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Transform.h"

namespace eng {

/// Triangle mesh data shared by renderers, colliders and the fracture. Positions in object space.
class Mesh : public Asset {
  public:
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;      // empty or one per position
    std::vector<Vec2> uvs;          // empty or one per position
    std::vector<Vec4> colors;       // empty or one per position
    std::vector<uint32_t> indices;  // three per triangle
    /// Bumped on every change so GPU copies know to refresh.
    uint32_t version = 0;

    Vec3 boundsMin{0}, boundsMax{0};
    void RecalculateBounds();
    void RecalculateNormals();

    /// "file.gltf#MeshName" (or just "file.gltf" for its first mesh) under the content folder.
    static std::shared_ptr<Mesh> LoadAsset(const std::string& fullPath, std::string& error);
};

}  // namespace eng
