#pragma once
#include <glm/glm.hpp>

#include "engine/ui/BaseMeshEffect.h"

namespace eng {

/// Draws a copy of the mesh behind it, offset by effectDistance and tinted with effectColor.
class Shadow : public BaseMeshEffect {
    DALGONA_COMPONENT(Shadow, BaseMeshEffect)
  public:
    glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    /// Offset in canvas units (x right, y up).
    glm::vec2 effectDistance{1.0f, -1.0f};
    /// Multiply the copy's alpha by the original vertex alpha.
    bool useGraphicAlpha = true;

    static void Describe(Fields<Shadow>& f) {
        f.Field("effectColor", &Shadow::effectColor)
            .Field("effectDistance", &Shadow::effectDistance)
            .Field("useGraphicAlpha", &Shadow::useGraphicAlpha);
    }

    void ModifyMesh(VertexHelper& vh) override;
    bool SettingsChanged() const override;
    void CaptureSettings() override;

  protected:
    /// Puts one tinted copy of the whole mesh per offset before the original (drawn first, so
    /// behind it); indices are duplicated to match. Reuses the buffers' capacity.
    void ApplyShadows(VertexHelper& vh, const glm::vec2* offsets, int copies) const;

  private:
    glm::vec4 usedColor{-1.0f};
    glm::vec2 usedDistance{0.0f};
    bool usedAlpha = true;
};

}  // namespace eng
