#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/anim/AnimatorController.h"

namespace eng {

/// Plays a controller's clips on the transforms under its object and switches states by named
/// triggers. Each Update advances the playing state (and a crossfade) by scaled time and writes the
/// sampled local values; a disabled animator leaves the pose as it is. Whenever it becomes enabled
/// and active again it starts over from the controller's default state with no trigger set.
class Animator : public Behaviour {
    DALGONA_COMPONENT(Animator, Behaviour)
  public:
    std::shared_ptr<AnimatorController> controller;
    /// Multiplies every state's speed.
    float speed = 1.0f;

    static void Describe(Fields<Animator>& f) {
        f.Field("controller", &Animator::controller).Field("speed", &Animator::speed);
    }

    /// Sets a trigger; it stays set until a transition uses it or ResetTrigger clears it.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    /// Switches to a state at once (no crossfade), at a normalized time into it.
    void Play(const std::string& stateName, float normalizedTime = 0.0f);
    /// Fades from the current pose into a state over some seconds.
    void CrossFade(const std::string& stateName, float duration);

    /// The state playing; during a crossfade, the one being left.
    const std::string& GetCurrentStateName() const;
    /// The state being faded into, empty when no crossfade runs.
    const std::string& GetNextStateName() const;
    bool IsInTransition() const { return next >= 0; }
    /// Time in the current state over its clip's length (grows past 1 as a loop repeats).
    float GetCurrentNormalizedTime() const;
    bool IsTriggerSet(const std::string& name) const;

    /// Resolves the clips' track paths again (after the hierarchy under the animator changed).
    void Rebind();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    /// One driven value of one transform, with the samples of the two states being blended.
    struct Channel {
        Ref<Transform> target;
        AnimationProperty property = AnimationProperty::Position;
        Vec3 a{0}, b{0};
        Quat qa{1, 0, 0, 0}, qb{1, 0, 0, 0};
        bool hasA = false, hasB = false;
    };

    bool EnsureBound();
    void Restart();
    void Enter(int state, float normalizedTime);
    void StartTransition(int to, float duration);
    void EvaluateTransitions();
    float NormalizedTime(int state, float time) const;
    void Sample(int state, float time, bool intoB);
    void ApplyPose();

    std::shared_ptr<AnimatorController> bound;  // the controller the channels were built for
    std::vector<Channel> channels;
    std::vector<std::vector<int>> stateChannels;  // per state, per clip track: a channel or -1
    std::vector<uint8_t> triggerSet;
    int current = -1;
    int next = -1;
    float currentTime = 0, nextTime = 0, fadeTime = 0, fadeDuration = 0;
};

}  // namespace eng
