#include "GltfReader.h"
#include "engine/render/Mesh.h"

namespace eng {

std::shared_ptr<Mesh> Mesh::LoadAsset(const std::string& fullPath, std::string& error) {
    // "file.gltf#Name" picks one mesh by name (or by number); a bare file path its first mesh.
    // The selector starts after the file's extension, so folders and mesh names may hold '#'.
    size_t hash = fullPath.find(".gltf#");
    if (hash != std::string::npos)
        hash += 5;
    else if ((hash = fullPath.find(".glb#")) != std::string::npos)
        hash += 4;
    const std::string file = fullPath.substr(0, hash);
    const std::string selector = hash == std::string::npos ? std::string() : fullPath.substr(hash + 1);
    GltfReader reader;
    if (!reader.Open(file, error)) return nullptr;
    if (reader.model().meshes.empty()) {
        error = file + ": holds no mesh";
        return nullptr;
    }
    int index = 0;
    if (hash != std::string::npos) {
        index = reader.FindMesh(selector);
        if (index < 0) {
            error = file + ": no mesh named '" + selector + "'";
            return nullptr;
        }
    }
    return reader.ReadMesh(index, error);
}

}  // namespace eng
