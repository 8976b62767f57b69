#pragma once
#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Reflection.h"

namespace eng {

/// How a CanvasScaler derives the canvas scale factor.
enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

/// Chooses the scale factor of the canvas on its object. ScaleWithScreenSize blends between matching
/// the reference width (matchWidthOrHeight 0) and the reference height (1) in log2 space, so halfway
/// between two screens' aspect differences the factor is their geometric mean.
class CanvasScaler : public Behaviour {
    DALGONA_COMPONENT(CanvasScaler, Behaviour)
  public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    glm::vec2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;
    /// The factor used in ConstantPixelSize mode.
    float scaleFactor = 1.0f;
    /// Sprite pixels per canvas unit at a sprite's own pixelsPerUnit (sizes of sliced borders).
    float referencePixelsPerUnit = 100.0f;

    static void Describe(Fields<CanvasScaler>& f) {
        f.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
            .Field("referenceResolution", &CanvasScaler::referenceResolution)
            .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
            .Field("scaleFactor", &CanvasScaler::scaleFactor)
            .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
    }

    /// The scale factor for a screen of the given size in pixels.
    float ComputeScaleFactor(const glm::vec2& screenSize) const;
};

}  // namespace eng
