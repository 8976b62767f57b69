#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/Transform.h"

namespace game {

/// The outline of a candy shape: its direct children, in child order, are the points of a closed path.
class DalgonaPath : public eng::Behaviour {
    DALGONA_COMPONENT(DalgonaPath, eng::Behaviour)
  public:
    /// Collects the children once; the pricking rule reads their live world positions afterwards.
    void Awake() override;
    /// The outline points in order; the last one joins the first.
    const std::vector<eng::Ref<eng::Transform>>& Points() const { return points; }

  private:
    std::vector<eng::Ref<eng::Transform>> points;
};

}  // namespace game
