#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/Transform.h"

namespace eng {
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
}  // namespace eng

namespace game {

/// What the prick marks look like on screen: every part of a mark (the hole, the crumbs round it) is
/// copied into one mesh per look of its surface and band of neighbouring outline cells, so a round's
/// thousand marks are a few draws of meshes that change only where a mark is added. Drawn one object
/// per part and mark, the renderer merged them again every frame at a cost that grew with each mark.
/// The marks' own objects keep their place and size (and their renderers, switched off) as the
/// pattern.
///
/// A mark is drawn in full or as a dent: most marks are too small on screen to show a round shape,
/// and a dent pattern of a triangle or two stands in for them. Parts of either pattern that share a
/// surface (material, tint, shadows) share its bands, so dents cost no draws of their own.
class MarkBands {
  public:
    /// Outline cells whose marks share a band's meshes: few draws, yet a new mark sends only its
    /// band again (a few thousand vertices).
    static constexpr size_t kCellsPerBand = 128;
    /// How a mark is drawn.
    enum class Look { Full, Dent };

    /// Takes the parts of a mark made from the mark template (and of one made from the dent template,
    /// if any; without one dents are drawn in full) and makes room, under root, for `cells` marks;
    /// reuses what an earlier round made. Switches the patterns' renderers off.
    void Prepare(eng::Transform* root, eng::GameObject& pattern, size_t cells,
                 eng::GameObject* dentPattern = nullptr);
    /// Switches off the renderers of a mark made from the template: the bands draw it.
    static void HideParts(eng::GameObject& mark);
    /// Copies a placed mark (a child of the root) into the band of its outline cell, drawn in `look`.
    void Add(size_t cell, const eng::GameObject& mark, Look look = Look::Full);
    /// Empties every band.
    void Clear();

    /// How many band objects there are (one per surface and band).
    size_t BandCount() const { return bands.size(); }
    /// The marks drawn.
    size_t MarkCount() const { return marks; }
    /// A band's mesh (index over surfaces, in the order the full pattern names them, then bands).
    const eng::Mesh* BandMesh(size_t i) const { return bands[i].mesh.get(); }

  private:
    /// The surface a band draws: parts of the same surface go into the same bands.
    struct Surface {
        std::shared_ptr<eng::Material> material;
        bool receiveShadows = true;
        eng::Vec4 tint{1};
        bool operator==(const Surface&) const = default;
    };
    /// One part of a pattern: its mesh and surface, and its frame in the mark's space.
    struct Part {
        std::shared_ptr<eng::Mesh> mesh;
        size_t surface = 0;
        Look look = Look::Full;
        glm::mat4 inMark{1};
        bool operator==(const Part&) const = default;
    };
    struct Band {
        std::shared_ptr<eng::Mesh> mesh;
        eng::Ref<eng::MeshRenderer> renderer;
    };
    /// Adds the parts of a pattern, drawn in `look`, to `parts` and their surfaces to `surfaces`.
    static void CollectParts(eng::GameObject& pattern, Look look, std::vector<Surface>& surfaces,
                             std::vector<Part>& parts);
    void MakeBand(size_t surface, eng::Transform* parent);

    eng::Ref<eng::Transform> root;
    std::vector<Surface> surfaces;
    std::vector<Part> parts;
    bool hasDentParts = false;  // whether a dent pattern gave parts of its own
    std::vector<Band> bands;    // surface-major: bands of surface 0, then of surface 1, ...
    size_t bandsPerSurface = 0;
    size_t marks = 0;
};

}  // namespace game
