#pragma once
#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Reflection.h"

namespace eng {
class RectTransform;
}

namespace fw {

struct ResolutionInfo;

/// Like ResolutionResolver, with the overrides as separate fields per screen class; UI rectangles only.
class UiRectByResolution : public eng::Behaviour {
    DALGONA_COMPONENT(UiRectByResolution, eng::Behaviour)
  public:
    /// Anchored position for 1.7 <= ratio < 1.9.
    glm::vec2 posStandard{0.0f};
    /// Scale for the standard class.
    float scaleStandard = 0.0f;
    /// Size delta for the standard class.
    glm::vec2 sizeStandard{0.0f};
    /// Left and right insets for the standard class.
    glm::vec2 offsetHorizontalStandard{0.0f};
    /// Top and bottom insets for the standard class.
    glm::vec2 offsetVerticalStandard{0.0f};
    /// Anchored position for ratio >= 1.9.
    glm::vec2 posGalaxy{0.0f};
    /// Scale for the galaxy class.
    float scaleGalaxy = 0.0f;
    /// Size delta for the galaxy class.
    glm::vec2 sizeGalaxy{0.0f};
    /// Left and right insets for the galaxy class.
    glm::vec2 offsetHorizontalGalaxy{0.0f};
    /// Top and bottom insets for the galaxy class.
    glm::vec2 offsetVerticalGalaxy{0.0f};
    /// Anchored position for 1.45 <= ratio < 1.7.
    glm::vec2 posGalaxyTab{0.0f};
    /// Scale for the galaxy-tab class.
    float scaleGalaxyTab = 0.0f;
    /// Size delta for the galaxy-tab class.
    glm::vec2 sizeGalaxyTab{0.0f};
    /// Left and right insets for the galaxy-tab class.
    glm::vec2 offsetHorizontalGalaxyTab{0.0f};
    /// Top and bottom insets for the galaxy-tab class.
    glm::vec2 offsetVerticalGalaxyTab{0.0f};
    /// Anchored position for 0 < ratio < 1.45.
    glm::vec2 posIpad{0.0f};
    /// Scale for the ipad class.
    float scaleIpad = 0.0f;
    /// Size delta for the ipad class.
    glm::vec2 sizeIpad{0.0f};
    /// Left and right insets for the ipad class.
    glm::vec2 offsetHorizontalIpad{0.0f};
    /// Top and bottom insets for the ipad class.
    glm::vec2 offsetVerticalIpad{0.0f};

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<UiRectByResolution>& f);

    /// Applies the current class's values; later calls do nothing.
    void Init();
    /// Takes the own rectangle and runs Init.
    void Awake() override;

  private:
    void Apply(const ResolutionInfo& info);

    eng::Ref<eng::RectTransform> rectTrans;
    bool initialized = false;
};

}  // namespace fw
