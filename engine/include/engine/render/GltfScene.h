#pragma once
#include <string>

namespace eng {

class GameObject;
class Transform;

/// Turns a glTF file's node hierarchy into engine objects, for tools and tests.
class GltfScene {
  public:
    /// Builds the file's default scene (or its first) under a new object named after the file:
    /// one object per node with its name and placement converted to our left-handed world, and a
    /// MeshFilter plus MeshRenderer (a material of the primitive's base colour) on each mesh node.
    /// Meshes are named "contentPath#MeshName", the path Mesh assets load by. On error nothing is
    /// built: null, with the reason in error.
    static GameObject* Instantiate(const std::string& contentPath, Transform* parent, std::string& error);
};

}  // namespace eng
