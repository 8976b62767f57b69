#pragma once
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
/// copied into one mesh per part and band of neighbouring outline cells, so a round's thousand marks
/// are a few draws of meshes that change only where a mark is added. Drawn one object per part and
/// mark, the renderer merged them again every frame at a cost that grew with each mark. The marks'
/// own objects keep their place and size (and their renderers, switched off) as the pattern.
class MarkBands {
  public:
    /// Outline cells whose marks share a band's meshes: few draws, yet a new mark sends only its
    /// band again (a few thousand vertices).
    static constexpr size_t kCellsPerBand = 128;

    /// Takes the parts of a mark made from the mark template and makes room, under root, for `cells`
    /// marks; reuses what an earlier round made. Switches the pattern's renderers off.
    void Prepare(eng::Transform* root, eng::GameObject& pattern, size_t cells);
    /// Switches off the renderers of a mark made from the template: the bands draw it.
    static void HideParts(eng::GameObject& mark);
    /// Copies a placed mark (a child of the root) into the band of its outline cell.
    void Add(size_t cell, const eng::GameObject& mark);
    /// Empties every band.
    void Clear();

    /// How many band objects there are (one per part and band).
    size_t BandCount() const { return bands.size(); }
    /// The marks drawn, over every band of the first part.
    size_t MarkCount() const { return marks; }
    /// A band's mesh (index over parts, then bands).
    const eng::Mesh* BandMesh(size_t i) const { return bands[i].mesh.get(); }

  private:
    /// One part of the mark: its mesh and renderer settings, and its frame in the mark's space.
    struct Part {
        std::shared_ptr<eng::Mesh> mesh;
        std::shared_ptr<eng::Material> material;
        bool receiveShadows = true;
        eng::Vec4 tint{1};
        glm::mat4 inMark{1};
    };
    struct Band {
        size_t part = 0;
        std::shared_ptr<eng::Mesh> mesh;
        eng::Ref<eng::MeshRenderer> renderer;
    };
    void MakeBand(size_t part, eng::Transform* parent);

    eng::Ref<eng::Transform> root;
    std::vector<Part> parts;
    std::vector<Band> bands;  // part-major: bands of part 0, then of part 1, ...
    size_t bandsPerPart = 0;
    size_t marks = 0;
};

}  // namespace game
