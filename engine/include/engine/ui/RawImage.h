#pragma once
#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace eng {

/// Draws a whole texture (or a part of it given by uvRect) over the rectangle.
class RawImage : public Graphic {
    DALGONA_COMPONENT(RawImage, Graphic)
  public:
    std::shared_ptr<Texture> texture;
    /// x, y, width, height in texture coordinates (0..1, from the top-left).
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    static void Describe(Fields<RawImage>& f) {
        f.Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect);
    }

    Texture* mainTexture() const override;

  protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    bool SettingsChanged() const override;
    void CaptureSettings() override;

  private:
    const Texture* builtTexture = nullptr;
    glm::vec4 builtUv{-1.0f};
};

}  // namespace eng
