/*
 * Each light registers with its own world while enabled. activeLights gathers the current world's
 * lights, skipping references that no longer resolve and lights not active and enabled.
 */
#include "engine/render/Light.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(Light)

void Light::OnEnable() {
    gameObject()->world()->Lights().Add(this);
}

void Light::OnDisable() {
    gameObject()->world()->Lights().Remove(this);
}

void Light::activeLights(std::vector<Light*>& out) {
    out.clear();
    if (!World::HasCurrent()) return;
    for (const Ref<Light>& ref : World::Current().Lights().All())
        if (Light* l = ref.Get(); l && l->isActiveAndEnabled()) out.push_back(l);
}

}  // namespace eng
