/*
 * Derives a mesh's bounding box and smooth normals from its positions and indices.
 */
#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>

namespace eng {

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = Vec3(0);
        return;
    }
    boundsMin = boundsMax = positions[0];
    for (auto& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vec3(0));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Left-handed world: clockwise triangles seen from the front face outwards.
        const Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // n is not normalised: its length is twice the triangle's area, so larger triangles weigh
        // more in a shared normal.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // A vertex in no triangle sums to zero and gets up, where normalising would give NaN.
    for (auto& n : normals) n = glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
    ++version;
}

}  // namespace eng
