/*
 * Empties the render list for refilling, converts sRGB colours to linear one channel at a time,
 * and maps a view's viewport points back to world space using the camera values stored in that
 * view.
 */
#include "engine/render/RenderList.h"

#include <cmath>

namespace eng {

namespace {
float SrgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
}  // namespace

glm::vec3 SrgbToLinear(const glm::vec3& c) {
    return {SrgbToLinear(c.x), SrgbToLinear(c.y), SrgbToLinear(c.z)};
}

glm::vec3 RenderView::ViewportToWorldPoint(const glm::vec3& viewport) const {
    // A rectangle of zero height counts as square instead of dividing by zero; 1280 by 720 gives
    // about 1.78.
    const float aspect = pixelRect.w > 0 ? pixelRect.z / pixelRect.w : 1.0f;
    return Camera::ViewportToWorld(viewport, fieldOfView, orthographic, orthographicSize, aspect, eye,
                                   rotation);
}

void RenderList::Clear() {
    items.clear();
    views.clear();
    mainView = -1;
    lights.clear();
    particleSystems.clear();
    particles.clear();
    ui.Clear();
    uiTargets.clear();
    environment = {};
}

}  // namespace eng
