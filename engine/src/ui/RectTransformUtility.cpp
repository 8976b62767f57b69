/*
 * Converts between a rectangle's local space and screen space by way of its root canvas.
 * GetScreenCorners does the forward conversion, on which the screen rectangle and centre are
 * built. ScreenPointToLocalPointInRectangle does the reverse and serves the hit test. Both need a
 * game object and a root canvas with a rectangle, and update the layout before reading any matrix.
 */
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Canvas.h"

namespace eng {

bool RectTransformUtility::GetScreenCorners(const RectTransform* rect, glm::vec2 out[4]) {
    if (!rect || !rect->gameObject()) return false;
    Canvas* canvas = Canvas::FindRootCanvas(rect->gameObject());
    if (!canvas || !canvas->rectTransform()) return false;
    canvas->UpdateLayout();
    const RectTransform::LayoutPass pass;
    const glm::mat4 m = Canvas::CanvasLocalMatrix(rect, canvas->rectTransform());
    const glm::vec2 mn = rect->RectMin(), sz = rect->RectSize();
    // Order is bottom left, top left, top right, bottom right in local space. GetScreenCenter
    // relies on entries 0 and 2 being opposite corners.
    const glm::vec2 local[4] = {mn, {mn.x, mn.y + sz.y}, mn + sz, {mn.x + sz.x, mn.y}};
    for (int i = 0; i < 4; ++i)
        out[i] = canvas->CanvasToScreen(glm::vec2(m * glm::vec4(local[i], 0.0f, 1.0f)));
    return true;
}

glm::vec4 RectTransformUtility::GetScreenRect(const RectTransform* rect) {
    glm::vec2 c[4];
    // Failure gives an all-zero rectangle, which callers can't tell from an empty one at the
    // origin.
    if (!GetScreenCorners(rect, c)) return glm::vec4(0.0f);
    glm::vec2 mn = c[0], mx = c[0];
    // A rotated rectangle can have any corner outermost, so the bounds are taken over all four.
    for (int i = 1; i < 4; ++i) {
        mn = glm::min(mn, c[i]);
        mx = glm::max(mx, c[i]);
    }
    return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
}

glm::vec2 RectTransformUtility::GetScreenCenter(const RectTransform* rect) {
    glm::vec2 c[4];
    if (!GetScreenCorners(rect, c)) return glm::vec2(0.0f);
    return (c[0] + c[2]) * 0.5f;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                              const glm::vec2& screenPoint,
                                                              glm::vec2& localPoint) {
    if (!rect || !rect->gameObject()) return false;
    Canvas* canvas = Canvas::FindRootCanvas(rect->gameObject());
    if (!canvas || !canvas->rectTransform()) return false;
    canvas->UpdateLayout();
    const glm::mat4 m = Canvas::CanvasLocalMatrix(rect, canvas->rectTransform());
    // A matrix that flattens the rectangle, such as one with zero scale on an axis, has no
    // inverse. localPoint is then left unchanged.
    if (std::abs(glm::determinant(m)) < 1e-12f) return false;
    const glm::vec4 p = glm::inverse(m) * glm::vec4(canvas->ScreenToCanvas(screenPoint), 0.0f, 1.0f);
    localPoint = {p.x, p.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect,
                                                        const glm::vec2& screenPoint) {
    glm::vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
    const glm::vec2 mn = rect->RectMin(), sz = rect->RectSize();
    // Testing in local space keeps the check exact for rotated rectangles. Points on the edges
    // count as inside.
    return local.x >= mn.x && local.y >= mn.y && local.x <= mn.x + sz.x && local.y <= mn.y + sz.y;
}

}  // namespace eng
