#pragma once
#include <glm/glm.hpp>

namespace eng {

class RectTransform;

/// Screen-space helpers for UI rectangles (origin lower-left, y up, pixels).
class RectTransformUtility {
  public:
    /// The axis-aligned screen rectangle (x, y, width, height) covering a UI rectangle; zero when it
    /// is not under a canvas.
    static glm::vec4 GetScreenRect(const RectTransform* rect);
    /// The screen position of the rectangle's centre (where a bot or a test taps it).
    static glm::vec2 GetScreenCenter(const RectTransform* rect);
    /// The four screen corners: lower-left, upper-left, upper-right, lower-right; false without a canvas.
    static bool GetScreenCorners(const RectTransform* rect, glm::vec2 out[4]);
    /// True when a screen point lies inside the (possibly rotated) rectangle.
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const glm::vec2& screenPoint);
    /// A screen point in the rectangle's local space (canvas units, origin at its pivot); false
    /// without a canvas or when the rectangle is degenerate.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const glm::vec2& screenPoint,
                                                   glm::vec2& localPoint);
};

}  // namespace eng
