#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"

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

}  // namespace eng::ui_detail
