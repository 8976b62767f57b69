#pragma once
#include "engine/Behaviour.h"
#include "engine/Reflection.h"

namespace eng {

/// Carries a scene's lighting values and hands them to RenderSettings when it is enabled, so a
/// scene file sets its ambient light and fog like any other component field.
class RenderSettingsComponent : public Behaviour {
    DALGONA_COMPONENT(RenderSettingsComponent, Behaviour)
  public:
    Vec4 ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
    bool fog = false;
    Vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;

    static void Describe(Fields<RenderSettingsComponent>& f) {
        f.Field("ambientLight", &RenderSettingsComponent::ambientLight)
            .Field("fog", &RenderSettingsComponent::fog)
            .Field("fogColor", &RenderSettingsComponent::fogColor)
            .Field("fogDensity", &RenderSettingsComponent::fogDensity);
    }

    /// Copies the fields into RenderSettings (also done on enable).
    void Apply() const;
    void OnEnable() override { Apply(); }
};

}  // namespace eng
