#pragma once
#include <algorithm>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"

namespace eng::ui_detail {

/// A transform's own local matrix (layout position, rotation, scale).
inline glm::mat4 LocalMatrix(const Transform* t) {
    return glm::translate(glm::mat4(1), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
           glm::scale(glm::mat4(1), t->localScale());
}

/// What the canvas groups on one object do to its subtree, given what reaches it from above.
struct GroupState {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool interactable = true;
};

/// Applies the enabled canvas groups of an object, in component order, to the inherited state.
inline GroupState ApplyGroups(const GameObject* o, GroupState s) {
    for (auto& c : o->Components()) {
        auto* g = dynamic_cast<CanvasGroup*>(c.get());
        if (!g || !g->IsAlive() || !g->enabled()) continue;
        if (g->ignoreParentGroups) s = GroupState{};
        s.alpha *= g->alpha;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        s.interactable = s.interactable && g->interactable;
    }
    return s;
}

/// The overlap of two clip rectangles (x, y, width, height); empty ones have no width or height.
inline glm::vec4 IntersectClip(const glm::vec4& a, const glm::vec4& b) {
    const glm::vec2 lo = glm::max(glm::vec2(a.x, a.y), glm::vec2(b.x, b.y));
    const glm::vec2 hi = glm::min(glm::vec2(a.x + a.z, a.y + a.w), glm::vec2(b.x + b.z, b.y + b.w));
    return glm::vec4(lo, glm::max(hi - lo, glm::vec2(0.0f)));
}

/// Whether a box (lowest and highest corner) covers any of a clip rectangle's area.
inline bool OverlapsClip(const glm::vec4& clip, const glm::vec2& lo, const glm::vec2& hi) {
    return lo.x < clip.x + clip.z && hi.x > clip.x && lo.y < clip.y + clip.w && hi.y > clip.y;
}

/// Whether a screen point lies in a clip rectangle (edges included, as for a graphic's rectangle).
inline bool InsideClip(const glm::vec4& clip, const glm::vec2& p) {
    return p.x >= clip.x && p.y >= clip.y && p.x <= clip.x + clip.z && p.y <= clip.y + clip.w;
}

/// The clip rectangle, in screen pixels, for what lies below the object: the inherited one, narrowed
/// to the object's rectangle (its bounding box on screen) when it has an enabled mask. m is the
/// object's matrix in the canvas.
inline glm::vec4 ApplyMask(const GameObject* o, const glm::mat4& m, const Canvas* canvas,
                           const glm::vec4& clip) {
    const RectTransform* rt = o->rectTransform();
    if (!rt) return clip;
    bool masked = false;
    for (auto& c : o->Components())
        if (auto* mask = dynamic_cast<RectMask2D*>(c.get()); mask && mask->IsAlive() && mask->enabled())
            masked = true;
    if (!masked) return clip;
    const glm::vec2 mn = rt->RectMin(), sz = rt->RectSize();
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec2 corner : {mn, mn + glm::vec2(sz.x, 0), mn + sz, mn + glm::vec2(0, sz.y)}) {
        const glm::vec2 s = canvas->CanvasToScreen(glm::vec2(m * glm::vec4(corner, 0.0f, 1.0f)));
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return IntersectClip(clip, glm::vec4(lo, hi - lo));
}

}  // namespace eng::ui_detail
