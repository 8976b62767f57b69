#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Outline.h"

namespace candygen {

/// One mesh in our world's frame (left-handed, +Y up): three floats per position and normal, two
/// per UV, four per colour; triangles front-facing where cross(b - a, c - a) points outwards.
struct MeshData {
    std::string name;
    std::vector<float> positions, normals, uvs, colors;
    std::vector<uint32_t> indices;
    size_t VertexCount() const { return positions.size() / 3; }
};

/// Size of the candy disc, in metres.
struct CandySize {
    double radius = 0.5;
    double thickness = 0.05;
    double rimWidth = 0.04;  // the darker band along the disc's edge
    int segments = 128;      // of the disc's circle; a multiple of 4 puts vertices on x = 0
};

/// Cuts the disc along the outline and at x = 0: "Shape" inside the outline, "Left" outside it with
/// x >= 0, "Right" outside with x <= 0; each a closed slab with top, bottom and side walls.
bool BuildCandyMeshes(const Outline& outline, const CandySize& size, std::vector<MeshData>& meshes,
                      std::string& error);

}  // namespace candygen
