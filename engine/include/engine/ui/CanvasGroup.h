#pragma once
#include "engine/Behaviour.h"
#include "engine/Reflection.h"

namespace eng {

/// Fades and gates a whole subtree: alpha multiplies down the tree (into nested groups unless they
/// ignore their parents), and a group that is not interactable or does not block raycasts applies
/// to everything below it.
class CanvasGroup : public Behaviour {
    DALGONA_COMPONENT(CanvasGroup, Behaviour)
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static void Describe(Fields<CanvasGroup>& f) {
        f.Field("alpha", &CanvasGroup::alpha)
            .Field("interactable", &CanvasGroup::interactable)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
            .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    }

    /// Effective alpha of an object: the product of enabled group alphas from it upwards, stopping
    /// after a group that ignores its parents.
    static float GroupAlpha(const GameObject* object);
    /// False when an enabled group on the object or above (within the same rule) is not interactable.
    static bool GroupsAllowInteraction(const GameObject* object);
    /// False when an enabled group on the object or above (within the same rule) does not block raycasts.
    static bool GroupsAllowRaycast(const GameObject* object);
};

}  // namespace eng
