#pragma once
#include <glm/glm.hpp>
#include <optional>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Reflection.h"
#include "framework/ui/ResolutionInfo.h"

namespace eng {
class RectTransform;
class Transform;
}  // namespace eng

namespace fw {

/// Applies, once at creation, the overrides of the current screen class to its UI rectangle (or,
/// for position and scale, to a plain transform).
class ResolutionResolver : public eng::Behaviour {
    DALGONA_COMPONENT(ResolutionResolver, eng::Behaviour)
  public:
    /// Overrides for 1.7 <= ratio < 1.9.
    ResolutionInfo standard;
    /// Overrides for ratio >= 1.9.
    ResolutionInfo galaxy;
    /// Overrides for 1.45 <= ratio < 1.7.
    ResolutionInfo galaxyTab;
    /// Overrides for 0 < ratio < 1.45.
    ResolutionInfo ipad;

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<ResolutionResolver>& f);

    /// The record that was applied, or none.
    const std::optional<ResolutionInfo>& CurResolutionInfo() const { return curResolutionInfo; }
    /// Applies the current class's overrides; later calls do nothing.
    void Init();
    /// Takes the own transform and rectangle and runs Init.
    void Awake() override;

  protected:
    /// On a UI rectangle sets the anchored position to (x, y); on a plain object the local position.
    void Pos(const glm::vec3& value);

  private:
    void Apply(const ResolutionInfo& info);

    eng::Ref<eng::Transform> trans;
    eng::Ref<eng::RectTransform> rectTrans;
    bool initialized = false;
    std::optional<ResolutionInfo> curResolutionInfo;
};

}  // namespace fw
