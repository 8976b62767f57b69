#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Reflection.h"

namespace game {

/// A recorded pose of a bone hierarchy, written back on request.
class TransformCloner : public eng::Behaviour {
    DALGONA_COMPONENT(TransformCloner, eng::Behaviour)
  public:
    eng::Ref<eng::Transform> targetRoot;
    std::vector<eng::Vec3> positions;
    std::vector<eng::Quat> rotations;
    /// Lists the recorded pose.
    static void Describe(eng::Fields<TransformCloner>& f);

    /// Writes entry i to the i-th active transform of targetRoot's hierarchy (depth-first, root first).
    void ApplyPose();
    /// Records the current pose of the hierarchy into the arrays (authoring tools).
    void RecordPose();

  private:
    void Collect(eng::Transform* t);
    std::vector<eng::Transform*> scratch;
};

}  // namespace game
