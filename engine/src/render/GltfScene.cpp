/*
 * Builds a tree of game objects from a glTF file. Instantiate() opens the file, finds the root
 * nodes, validates the hierarchy and converts the meshes, and then Builder creates one object per
 * reachable node under a new root named after the file. The order matters: Build() indexes nodes
 * and meshes unchecked and recurses through children, so CheckNodes() and the mesh loop must have
 * succeeded first.
 */
#include "engine/render/GltfScene.h"

#include <filesystem>
#include <glm/gtx/matrix_decompose.hpp>
#include <map>

#include "GltfReader.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

namespace {

struct Placement {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
};

// Mirrors a glTF node's placement through Z (see GltfReader for the convention).
Placement NodePlacement(const tinygltf::Node& n) {
    Placement p;
    // A full matrix takes precedence over separate translation, rotation and scale. It is stored
    // column by column, so element 12 (c = 3, r = 0) is the x translation.
    if (n.matrix.size() == 16) {
        glm::mat4 m;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) m[c][r] = float(n.matrix[size_t(c * 4 + r)]);
        const glm::mat4 mirror = glm::scale(glm::mat4(1), Vec3(1, 1, -1));
        // Mirroring on both sides converts the input and the output space. The z translation
        // changes sign, while the z scale is negated twice and stays as it was.
        m = mirror * m * mirror;
        Vec3 skew;
        Vec4 perspective;
        glm::decompose(m, p.scale, p.rotation, p.position, skew, perspective);
        return p;
    }
    if (n.translation.size() == 3)
        p.position = Vec3(float(n.translation[0]), float(n.translation[1]), -float(n.translation[2]));
    // glTF stores x, y, z, w but the constructor takes w first, hence element 3 in front. The
    // result is normalized because file values may be slightly off unit length.
    if (n.rotation.size() == 4)
        p.rotation = glm::normalize(
            Quat(float(n.rotation[3]), -float(n.rotation[0]), -float(n.rotation[1]), float(n.rotation[2])));
    if (n.scale.size() == 3) p.scale = Vec3(float(n.scale[0]), float(n.scale[1]), float(n.scale[2]));
    return p;
}

struct Builder {
    // A reference to the model inside Instantiate()'s reader, which must outlive the builder.
    const tinygltf::Model& model;
    std::string contentPath;
    // Indexed by glTF mesh number, so it needs an entry for each mesh before Build() runs.
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::map<int, std::shared_ptr<Material>> materials;

    // ReadMesh() merges primitives into one mesh, so the first primitive's material stands for
    // them all. Meshes naming the same material share one object, and those without any share the
    // entry at -1.
    std::shared_ptr<Material> MaterialOf(int meshIndex) {
        const auto& prims = model.meshes[size_t(meshIndex)].primitives;
        const int index = prims.empty() ? -1 : prims[0].material;
        auto& slot = materials[index];
        if (!slot) {
            slot = std::make_shared<Material>();
            if (index >= 0 && size_t(index) < model.materials.size()) {
                const auto& f = model.materials[size_t(index)].pbrMetallicRoughness.baseColorFactor;
                if (f.size() == 4) slot->color = Vec4(float(f[0]), float(f[1]), float(f[2]), float(f[3]));
            }
            slot->vertexColors = !meshes[size_t(meshIndex)]->colors.empty();
        }
        return slot;
    }

    void Build(int nodeIndex, Transform* parent) {
        const tinygltf::Node& n = model.nodes[size_t(nodeIndex)];
        GameObject* o =
            GameObject::Create(n.name.empty() ? "node" + std::to_string(nodeIndex) : n.name, parent);
        const Placement p = NodePlacement(n);
        o->transform()->SetLocalPosition(p.position);
        o->transform()->SetLocalRotation(p.rotation);
        o->transform()->SetLocalScale(p.scale);
        if (n.mesh >= 0) {
            o->AddComponent<MeshFilter>()->mesh = meshes[size_t(n.mesh)];
            o->AddComponent<MeshRenderer>()->material = MaterialOf(n.mesh);
        }
        for (int child : n.children) Build(child, o->transform());
    }
};

// Node indices must be in range and the hierarchy a forest: a malformed file could loop forever.
bool CheckNodes(const tinygltf::Model& m, const std::vector<int>& roots, std::string& error) {
    std::vector<int> seen(m.nodes.size(), 0);
    std::vector<int> stack(roots.begin(), roots.end());
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        if (i < 0 || size_t(i) >= m.nodes.size()) {
            error = "node " + std::to_string(i) + " does not exist";
            return false;
        }
        // Catches both cycles and nodes with two parents. With 0 -> 1 -> 0, node 0 is popped a
        // second time and reported.
        if (seen[size_t(i)]++) {
            error = "node " + std::to_string(i) + " appears twice in the hierarchy";
            return false;
        }
        const tinygltf::Node& n = m.nodes[size_t(i)];
        // The size is cast to int so that -1, meaning no mesh, passes; as an unsigned comparison
        // it would look huge.
        if (n.mesh >= int(m.meshes.size())) {
            error = "node " + std::to_string(i) + " names a missing mesh";
            return false;
        }
        stack.insert(stack.end(), n.children.begin(), n.children.end());
    }
    return true;
}

}  // namespace

GameObject* GltfScene::Instantiate(const std::string& contentPath, Transform* parent, std::string& error) {
    GltfReader reader;
    if (!reader.Open(Assets::FullPath(contentPath), error)) return nullptr;
    const tinygltf::Model& m = reader.model();
    std::vector<int> roots;
    if (!m.scenes.empty()) {
        // A missing or out-of-range default scene falls back to the first.
        const int s = m.defaultScene >= 0 && size_t(m.defaultScene) < m.scenes.size() ? m.defaultScene : 0;
        roots = m.scenes[size_t(s)].nodes;
    } else {
        // No scene: every node that is nobody's child is a root.
        std::vector<char> isChild(m.nodes.size(), 0);
        for (auto& n : m.nodes)
            for (int c : n.children)
                if (c >= 0 && size_t(c) < m.nodes.size()) isChild[size_t(c)] = 1;
        for (size_t i = 0; i < m.nodes.size(); ++i)
            if (!isChild[i]) roots.push_back(int(i));
    }
    if (!CheckNodes(m, roots, error)) {
        error = reader.path() + ": " + error;
        return nullptr;
    }
    Builder b{m, contentPath, {}, {}};
    // Converting the meshes before creating any object means a bad mesh leaves no half-built tree
    // in the world.
    for (size_t i = 0; i < m.meshes.size(); ++i) {
        auto mesh = reader.ReadMesh(int(i), error);
        if (!mesh) return nullptr;
        // For "ship.glb", a mesh named Hull gets "ship.glb#Hull" and an unnamed first mesh
        // "ship.glb#0", forms whose last part FindMesh() can look up.
        mesh->path = contentPath + "#" + (m.meshes[i].name.empty() ? std::to_string(i) : m.meshes[i].name);
        b.meshes.push_back(std::move(mesh));
    }
    GameObject* root = GameObject::Create(std::filesystem::path(contentPath).stem().string(), parent);
    for (int r : roots) b.Build(r, root->transform());
    return root;
}

}  // namespace eng
