/*
 * Combines the CanvasGroup settings that apply to an object by walking from it up through its
 * ancestors, until a group ignores its parents or has already settled the answer.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/GameObject.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(CanvasGroup)

namespace {
// Visits the enabled groups that govern an object, nearest first, until one ignores its parents.
template <class F>
void ForEachGroup(const GameObject* object, F&& visit) {
    for (const GameObject* o = object; o; o = o->parent()) {
        for (auto& c : o->Components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || !g->IsAlive() || !g->enabled()) continue;
            if (!visit(*g)) return;
            // Checked after the visit, so a group that ignores its parents still counts itself.
            if (g->ignoreParentGroups) return;
        }
    }
}
}  // namespace

float CanvasGroup::GroupAlpha(const GameObject* object) {
    float a = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Two nested groups at 0.5 give 0.25, and an object under no group keeps 1.
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject* object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        ok = g.interactable;
        return ok;
    });
    return ok;
}

bool CanvasGroup::GroupsAllowRaycast(const GameObject* object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        ok = g.blocksRaycasts;
        return ok;
    });
    return ok;
}

}  // namespace eng
