#pragma once
#include <memory>

#include "engine/Reflection.h"
#include "engine/render/Mesh.h"

namespace eng {

/// Holds the mesh an object shows (and that its mesh collider or fracture uses).
class MeshFilter : public Component {
    DALGONA_COMPONENT(MeshFilter, Component)
  public:
    std::shared_ptr<Mesh> mesh;
    static void Describe(Fields<MeshFilter>& f) { f.Field("mesh", &MeshFilter::mesh); }
};

}  // namespace eng
