#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Reflection.h"

namespace eng {

/// Kind of light (scene files give the number).
enum class LightType { Directional = 0, Point = 1 };
/// How a light casts shadows (scene files give the number).
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

/// A light source. A directional light shines along its transform's +Z; a point light from its
/// position out to `range`.
class Light : public Behaviour {
    DALGONA_COMPONENT(Light, Behaviour)
  public:
    LightType type = LightType::Directional;
    Vec4 color{1, 1, 1, 1};
    float intensity = 1.0f;
    /// Reach of a point light in world units.
    float range = 10.0f;
    LightShadows shadows = LightShadows::None;
    /// How dark shadows get, 0 (none) to 1 (black).
    float shadowStrength = 1.0f;

    static void Describe(Fields<Light>& f) {
        f.Field("type", &Light::type)
            .Field("color", &Light::color)
            .Field("intensity", &Light::intensity)
            .Field("range", &Light::range)
            .Field("shadows", &Light::shadows)
            .Field("shadowStrength", &Light::shadowStrength);
    }

    /// Every active, enabled light, in the order they were enabled.
    static void activeLights(std::vector<Light*>& out);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
