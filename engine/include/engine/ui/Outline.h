#pragma once
#include "engine/ui/Shadow.h"

namespace eng {

/// A shadow in four diagonal directions, drawing an outline around the mesh.
class Outline : public Shadow {
    DALGONA_COMPONENT(Outline, Shadow)
  public:
    void ModifyMesh(VertexHelper& vh) override;
};

}  // namespace eng
