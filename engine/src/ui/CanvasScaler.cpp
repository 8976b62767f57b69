#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace eng {

DALGONA_DEFINE_COMPONENT(CanvasScaler)

float CanvasScaler::ComputeScaleFactor(const glm::vec2& screenSize) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    // Matching in log2 space keeps the blend symmetric: a screen twice as wide and half as tall as
    // the reference gets factor 1 at match 0.5.
    const float logW = std::log2(screenSize.x / referenceResolution.x);
    const float logH = std::log2(screenSize.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::pow(2.0f, logW + (logH - logW) * match);
}

}  // namespace eng
