#pragma once
#include <tiny_gltf.h>

#include <memory>
#include <string>

#include "engine/render/Mesh.h"

namespace eng {

/// One parsed glTF 2.0 file (.gltf with external or data: buffers, or .glb) and the conversion of
/// its meshes into engine meshes.
///
/// glTF is right-handed with +Z toward the viewer; our world is left-handed with +Z forward. The
/// two differ by a mirror of Z, so positions, normals and node translations get Z negated, node
/// rotations become (-x, -y, z, w), and every triangle's winding is reversed so that front faces
/// stay front faces after the mirror.
class GltfReader {
  public:
    /// Parses the file; false with a reason naming the file. Buffers may only come from data: URIs
    /// or files in the glTF's own folder (or below it); images are not decoded.
    bool Open(const std::string& fullPath, std::string& error);

    const tinygltf::Model& model() const { return gltf; }
    const std::string& path() const { return filePath; }

    /// Index of the mesh with this name, or the number itself for a digits-only selector that no
    /// mesh is named; -1 when neither.
    int FindMesh(const std::string& selector) const;
    /// Every triangle primitive of a mesh merged into one engine mesh, converted to our handedness;
    /// normals computed where a primitive has none, bounds computed. Null with a reason on error.
    std::shared_ptr<Mesh> ReadMesh(int meshIndex, std::string& error) const;

  private:
    tinygltf::Model gltf;
    std::string filePath;
    std::string folder;
};

}  // namespace eng
