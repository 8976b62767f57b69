#pragma once
#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/UIVertex.h"

namespace eng {
class Text;
}

namespace fw {

/// Draws a line under its text label with one extra quad that samples the solid centre of the font's
/// "*" glyph, so the line needs no texture or draw call of its own.
class Underline : public eng::BaseMeshEffect {
    DALGONA_COMPONENT(Underline, eng::BaseMeshEffect)
  public:
    glm::vec4 UnderlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// From the text's bottom line down to the top of the line, canvas units.
    float LineOffset = 1;
    /// Height of the line, canvas units.
    float LineThickness = 2;
    /// Lists the scene-set fields.
    static void Describe(eng::Fields<Underline>& f);

    void Awake() override;
    void OnDestroy() override;
    void ModifyMesh(eng::VertexHelper& vh) override;
    bool SettingsChanged() const override;
    void CaptureSettings() override;

  private:
    void RequestGlyph() const;
    glm::vec2 GlyphCenter() const;

    // Shared by every underline: rebuilds run one at a time on the main loop.
    static std::vector<eng::UIVertex> verts;
    static std::array<eng::UIVertex, 4> data;

    eng::Ref<eng::Text> text;
    int materialToken = 0;
    glm::vec4 usedColor{-1.0f};
    float usedOffset = -1, usedThickness = -1;
};

}  // namespace fw
