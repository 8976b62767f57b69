#include "engine/render/Mesh.h"

namespace eng {

std::shared_ptr<Mesh> Mesh::LoadAsset(const std::string& fullPath, std::string& error) {
    error = fullPath + ": mesh files cannot be read yet";
    return nullptr;
}

}  // namespace eng
