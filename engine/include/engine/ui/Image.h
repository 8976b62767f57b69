#pragma once
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace eng {

class Sprite;

/// Draws a sprite (or a plain colour without one) stretched, nine-sliced or partly filled.
class Image : public Graphic {
    DALGONA_COMPONENT(Image, Graphic)
  public:
    enum class Type { Simple = 0, Sliced = 1, Filled = 2 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
    /// Fill origins: Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top; Radial360 0 bottom,
    /// 1 right, 2 top, 3 left.
    enum Origin { OriginLeft = 0, OriginRight = 1, OriginBottom = 0, OriginTop = 1 };

    std::shared_ptr<Sprite> sprite;
    /// Scene files name it "imageType": "type" already names a component's class there.
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    /// Radial fills: clockwise from the origin.
    bool fillClockwise = true;
    /// Sliced images: draw the centre part.
    bool fillCenter = true;
    /// Simple and filled images: fit the sprite's aspect inside the rectangle.
    bool preserveAspect = false;

    static void Describe(Fields<Image>& f) {
        f.Field("sprite", &Image::sprite)
            .Field("imageType", &Image::type)
            .Field("fillMethod", &Image::fillMethod)
            .Field("fillOrigin", &Image::fillOrigin)
            .Field("fillAmount", &Image::fillAmount)
            .Field("fillClockwise", &Image::fillClockwise)
            .Field("fillCenter", &Image::fillCenter)
            .Field("preserveAspect", &Image::preserveAspect);
    }

    Texture* mainTexture() const override;
    /// Sizes the rectangle to the sprite's pixel size (at 100 pixels per unit, one pixel per unit).
    void SetNativeSize();

  protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    bool SettingsChanged() const override;
    void CaptureSettings() override;

  private:
    void PopulateSimple(VertexHelper& vh, glm::vec2 mn, glm::vec2 mx, Color32 c) const;
    void PopulateSliced(VertexHelper& vh, glm::vec2 mn, glm::vec2 mx, Color32 c) const;
    void PopulateFilled(VertexHelper& vh, glm::vec2 mn, glm::vec2 mx, Color32 c) const;
    void FitAspect(glm::vec2& mn, glm::vec2& mx) const;

    struct Settings {
        const Sprite* sprite = nullptr;
        Type type = Type::Simple;
        FillMethod fillMethod = FillMethod::Horizontal;
        int fillOrigin = 0;
        float fillAmount = 1.0f;
        bool fillClockwise = true, fillCenter = true, preserveAspect = false;
        bool operator==(const Settings&) const = default;
    };
    Settings Current() const;
    Settings built{nullptr, Type::Simple, FillMethod::Horizontal, -1};
};

}  // namespace eng
