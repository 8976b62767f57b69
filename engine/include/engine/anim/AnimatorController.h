#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Reflection.h"
#include "engine/anim/AnimationClip.h"

namespace eng {

/// The states of an animator and the transitions between them, loaded from JSON
/// ("anim/x.controller.json"):
/// {"defaultState": "Idle",
///  "states": [{"name": "Idle", "clip": "anim/idle.clip.json", "speed": 1, "loop": true}, ...],
///  "transitions": [{"from": "Idle", "to": "Dance", "trigger": "Dance", "duration": 0.25},
///                  {"to": "Death", "trigger": "Death"},                      // from any state
///                  {"from": "Attack", "to": "Idle", "exitTime": 1, "duration": 0.2}]}
/// A transition fires when its trigger is set (if it names one) and the source state's normalized
/// time has reached exitTime (if given); it needs at least one of the two. A state's "loop" defaults
/// to its clip's; "defaultState" to the first state.
class AnimatorController : public Asset {
  public:
    /// A clip played at a speed.
    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip;  // may be empty: a state that moves nothing
        float speed = 1.0f;
        bool loop = false;
    };
    /// A switch from one state (or any, from = -1) to another.
    struct Transition {
        int from = -1;
        int to = 0;
        int trigger = -1;        // index into triggers, -1 for none
        float exitTime = -1.0f;  // normalized time of the source; below 0 for none
        float duration = 0.0f;   // crossfade seconds
    };

    std::vector<State> states;
    std::vector<Transition> transitions;
    /// Names of every trigger the transitions use.
    std::vector<std::string> triggers;
    int defaultState = 0;

    /// Index of a state by name, -1 when none.
    int FindState(const std::string& name) const;
    /// Index of a trigger by name, -1 when none.
    int FindTrigger(const std::string& name) const;

    static std::shared_ptr<AnimatorController> LoadAsset(const std::string& fullPath, std::string& error);
    /// A controller from parsed data (clips load by content path); label names the source in errors.
    static std::shared_ptr<AnimatorController> FromJson(const Json& data, const std::string& label,
                                                        std::string& error);
};

}  // namespace eng
