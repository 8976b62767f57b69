/*
 * Copies a component's ambient light and fog values over the shared RenderSettings, so the last
 * one applied wins.
 */
#include "engine/render/RenderSettingsComponent.h"

#include "engine/render/RenderSettings.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(RenderSettingsComponent)

void RenderSettingsComponent::Apply() const {
    RenderSettings::ambientLight = ambientLight;
    RenderSettings::fog = fog;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogDensity = fogDensity;
}

}  // namespace eng
