#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Reflection.h"

namespace fw {

class UIAnimation;

/// Plays a set of UI animations backwards together, or cuts them off.
class UIAnimationReverser : public eng::Behaviour {
    DALGONA_COMPONENT(UIAnimationReverser, eng::Behaviour)
  public:
    /// The animations to drive; empty entries are skipped.
    std::vector<eng::Ref<UIAnimation>> animations;
    /// Lists the scene-set fields.
    static void Describe(eng::Fields<UIAnimationReverser>& f);

    /// Starts every animation in reverse, from its base pose, without an end action.
    void StartAnimation();
    /// Stops every animation by switching its object off and on (an entrance animation replays).
    void StopAnimation();
};

}  // namespace fw
