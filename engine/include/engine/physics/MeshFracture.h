#pragma once
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Reflection.h"
#include "engine/physics/VoronoiSettings.h"
#include "engine/render/Mesh.h"

namespace eng {

class GameObject;

/// Breaks an object's MeshFilter mesh into Voronoi fragments, each a new root object at the source's
/// world pose with its own mesh, MeshFilter and MeshRenderer (the source's material). The source is left
/// as it is. Flat extrusions (a possibly concave outline extruded along one axis) are cut exactly along
/// their outline; any other mesh is cut as its convex hull, so its concavities fill in.
class MeshFracture : public Component {
    DALGONA_COMPONENT(MeshFracture, Component)
  public:
    VoronoiSettings voronoiSettings;

    static void Describe(Fields<MeshFracture>& f) {
        f.Field("voronoiSettings", &MeshFracture::voronoiSettings);
    }

    /// Works out from the object's mesh alone what Fracture will need (the outline of a flat
    /// piece), so that breaking it later, in play, does less; the random cut is still made by
    /// Fracture. Kept until the object's mesh changes.
    void Prepare();
    /// Fractures this component's object; returns the fragment objects.
    std::vector<GameObject*> Fracture();
    /// Fractures this component's object into the objects given, then into new ones appended to
    /// into when the cut gives more pieces; returns how many were used (the first ones of into; the
    /// rest are left as they are). A given object becomes a root at the source's pose, and its mesh
    /// (when it has one) is refilled in place, keeping its storage: give objects whose meshes are
    /// their own, such as the fragments of an earlier burst, and a burst into them makes no mesh.
    std::size_t Fracture(std::vector<GameObject*>& into);
    /// Fractures any object with a MeshFilter; empty (with a warning) when it has no usable mesh.
    static std::vector<GameObject*> Fracture(GameObject& source, const VoronoiSettings& settings);
    /// Only the geometry: fragment meshes in the mesh's own space.
    static std::vector<std::shared_ptr<Mesh>> FractureMesh(const Mesh& mesh, const VoronoiSettings& settings);

  private:
    struct Outline;
    /// The outline of a mesh, worked out once per mesh and version.
    static std::shared_ptr<const Outline> OutlineOf(const std::shared_ptr<Mesh>& mesh);
    static std::size_t Fracture(GameObject& source, const VoronoiSettings& settings, const Outline* outline,
                                std::vector<GameObject*>& into);
    /// Into the meshes given (null ones made), then new ones appended; how many were filled.
    static std::size_t FractureMesh(const Mesh& mesh, const VoronoiSettings& settings, const Outline* outline,
                                    std::vector<std::shared_ptr<Mesh>>& meshes);
    std::shared_ptr<const Outline> prepared;
};

}  // namespace eng
