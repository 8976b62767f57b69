#include "engine/render/Light.h"

#include <algorithm>

namespace eng {

DALGONA_DEFINE_COMPONENT(Light)

namespace {
std::vector<Ref<Light>>& Enabled() {
    static std::vector<Ref<Light>> lights;
    return lights;
}
}  // namespace

void Light::OnEnable() {
    auto& list = Enabled();
    std::erase_if(list, [this](const Ref<Light>& l) { return !l || l.Get() == this; });
    list.push_back(this);
}

void Light::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<Light>& l) { return !l || l.Get() == this; });
}

void Light::activeLights(std::vector<Light*>& out) {
    out.clear();
    for (const Ref<Light>& ref : Enabled())
        if (Light* l = ref.Get(); l && l->isActiveAndEnabled()) out.push_back(l);
}

}  // namespace eng
