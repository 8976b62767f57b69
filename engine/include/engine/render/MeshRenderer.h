#pragma once
#include <memory>

#include "engine/Reflection.h"
#include "engine/render/Material.h"

namespace eng {

/// Draws the object's MeshFilter mesh with a material.
class MeshRenderer : public Component {
    DALGONA_COMPONENT(MeshRenderer, Component)
  public:
    std::shared_ptr<Material> material;
    bool castShadows = true;
    bool receiveShadows = true;
    /// Multiplies the material colour (per object tints without new materials).
    Vec4 tint{1, 1, 1, 1};
    bool enabled = true;
    static void Describe(Fields<MeshRenderer>& f) {
        f.Field("material", &MeshRenderer::material)
            .Field("castShadows", &MeshRenderer::castShadows)
            .Field("receiveShadows", &MeshRenderer::receiveShadows)
            .Field("tint", &MeshRenderer::tint)
            .Field("enabled", &MeshRenderer::enabled);
    }

  protected:
    /// Signs in with the world's render registry.
    void OnAttached() override;
};

}  // namespace eng
