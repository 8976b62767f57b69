#include "engine/render/Light.h"

#include "engine/EnabledList.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(Light)

void Light::OnEnable() { EnabledList<Light>::Add(this); }

void Light::OnDisable() { EnabledList<Light>::Remove(this); }

void Light::activeLights(std::vector<Light*>& out) {
    out.clear();
    for (const Ref<Light>& ref : EnabledList<Light>::All())
        if (Light* l = ref.Get(); l && l->isActiveAndEnabled()) out.push_back(l);
}

}  // namespace eng
