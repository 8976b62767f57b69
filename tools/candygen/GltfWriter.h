#pragma once
#include <string>
#include <vector>

#include "CandyMesh.h"

namespace candygen {

/// Writes meshes as one binary glTF 2.0 file (.glb), one node per mesh. glTF is
/// right-handed, so z is mirrored and the winding reversed; the engine's loader undoes both.
bool WriteGltf(const std::vector<MeshData>& meshes, const std::string& file, std::string& error);

}  // namespace candygen
