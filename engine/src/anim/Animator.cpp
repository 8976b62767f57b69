/*
 * Plays a controller's states on the transforms at and below its object and cross-fades between
 * two of them. Rebind gathers the tracks of all states into channels, one per target and property,
 * and stateChannels leads from a state's track to its channel; both fit only the controller held
 * in bound. Each Update starts at most one transition, advances the times and calls ApplyPose,
 * which samples the current state into side A and the state being entered into side B, then writes
 * the blend to the transforms.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(Animator)

namespace {
const std::string kNone;
}

// Rebinds if the controller was exchanged since the last call, which also forgets the states and
// triggers. False means there is nothing to play: no controller, or one without states.
bool Animator::EnsureBound() {
    if (bound != controller) Rebind();
    return bound && !bound->states.empty();
}

void Animator::Rebind() {
    bound = controller;
    channels.clear();
    stateChannels.clear();
    triggerSet.clear();
    // State numbers belong to the previous controller and must not index the new one.
    current = next = -1;
    if (!bound) return;
    triggerSet.assign(bound->triggers.size(), 0);
    stateChannels.resize(bound->states.size());
    Transform* root = transform();
    for (size_t s = 0; s < bound->states.size(); ++s) {
        const auto& clip = bound->states[s].clip;
        if (!clip) continue;
        for (const AnimationClip::Track& track : clip->tracks) {
            Transform* target = track.path.empty() ? root : root->Find(track.path);
            // Stays -1 for a missing target but is still stored, because Sample expects
            // stateChannels to have one entry per track in track order.
            int index = -1;
            if (!target) {
                Log::Warning("Animator: track path was not found under " + gameObject()->Path() + ". (" +
                             track.path + ")");
            } else {
                // States that drive the same property of the same target must share a channel;
                // otherwise their values could not be blended with each other.
                for (size_t c = 0; c < channels.size(); ++c)
                    if (channels[c].target.Get() == target && channels[c].property == track.property)
                        index = int(c);
                if (index < 0) {
                    index = int(channels.size());
                    Channel ch;
                    ch.target = target;
                    ch.property = track.property;
                    channels.push_back(ch);
                }
            }
            stateChannels[s].push_back(index);
        }
    }
}

void Animator::Awake() {
    EnsureBound();
}

void Animator::OnEnable() {
    // The hierarchy may have changed while the animator was away; binding happens here, not per frame.
    Rebind();
    // Enters the default state, so an animator that was disabled starts over instead of resuming.
    Restart();
}

void Animator::Restart() {
    std::fill(triggerSet.begin(), triggerSet.end(), uint8_t(0));
    next = -1;
    current = -1;
    if (bound && !bound->states.empty()) Enter(bound->defaultState, 0);
}

// Switches at once and drops a running fade. normalizedTime is a fraction of the clip: 0.5 of a 2
// second clip starts at 1 second.
void Animator::Enter(int state, float normalizedTime) {
    current = state;
    next = -1;
    const auto& clip = bound->states[size_t(state)].clip;
    currentTime = clip ? normalizedTime * clip->length : 0;
}

void Animator::SetTrigger(const std::string& name) {
    if (!EnsureBound()) {
        Log::Warning("Animator: no controller to set the trigger on. (" + name + ")");
        return;
    }
    const int t = bound->FindTrigger(name);
    if (t < 0) {
        Log::Warning("Animator: trigger was not found. (" + name + ")");
        return;
    }
    // Stays set until a transition uses it up or ResetTrigger, Restart or a rebind clears it;
    // setting it twice counts once.
    triggerSet[size_t(t)] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
    if (!EnsureBound()) return;
    if (const int t = bound->FindTrigger(name); t >= 0) triggerSet[size_t(t)] = 0;
}

bool Animator::IsTriggerSet(const std::string& name) const {
    if (!bound) return false;
    const int t = bound->FindTrigger(name);
    return t >= 0 && triggerSet[size_t(t)] != 0;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    if (!EnsureBound()) return;
    const int s = bound->FindState(stateName);
    if (s < 0) {
        Log::Warning("Animator: state was not found. (" + stateName + ")");
        return;
    }
    Enter(s, normalizedTime);
}

void Animator::CrossFade(const std::string& stateName, float duration) {
    if (!EnsureBound()) return;
    const int s = bound->FindState(stateName);
    if (s < 0) {
        Log::Warning("Animator: state was not found. (" + stateName + ")");
        return;
    }
    // A fade needs a state to start from, and before the first Update there may be none.
    if (current < 0) Enter(bound->defaultState, 0);
    StartTransition(s, duration);
}

const std::string& Animator::GetCurrentStateName() const {
    return bound && current >= 0 ? bound->states[size_t(current)].name : kNone;
}

const std::string& Animator::GetNextStateName() const {
    return bound && next >= 0 ? bound->states[size_t(next)].name : kNone;
}

float Animator::NormalizedTime(int state, float time) const {
    const auto& clip = bound->states[size_t(state)].clip;
    // A state without motion is over as soon as it starts.
    return clip && clip->length > 0 ? time / clip->length : 1.0f;
}

float Animator::GetCurrentNormalizedTime() const {
    return bound && current >= 0 ? NormalizedTime(current, currentTime) : 0;
}

void Animator::StartTransition(int to, float duration) {
    if (duration <= 0) {
        Enter(to, 0);
        return;
    }
    // A new fade from inside a fade continues from the state that was being entered.
    if (next >= 0) {
        // Has to happen before next is overwritten below, or the entered state and its time would
        // be lost.
        current = next;
        currentTime = nextTime;
    }
    next = to;
    nextTime = 0;
    fadeTime = 0;
    fadeDuration = duration;
}

// Takes the first transition in list order whose conditions all hold. A negative from matches any
// state, and a negative trigger or exitTime drops that condition. During a fade the state being
// entered counts as the source, so its transitions can interrupt the fade.
void Animator::EvaluateTransitions() {
    const int source = next >= 0 ? next : current;
    const float sourceTime = next >= 0 ? nextTime : currentTime;
    for (const AnimatorController::Transition& t : bound->transitions) {
        if (t.from >= 0 && t.from != source) continue;
        if (t.trigger >= 0 && !triggerSet[size_t(t.trigger)]) continue;
        // Times are not wrapped for loops, so an exitTime of 2 on a 1.5 second looping clip at
        // normal speed waits 3 seconds.
        if (t.exitTime >= 0 && NormalizedTime(source, sourceTime) < t.exitTime) continue;
        // Used up only once the other conditions hold, so a trigger set early waits for the exit
        // time.
        if (t.trigger >= 0) triggerSet[size_t(t.trigger)] = 0;
        StartTransition(t.to, t.duration);
        return;  // one switch per frame
    }
}

void Animator::Sample(int state, float time, bool intoB) {
    const AnimatorController::State& st = bound->states[size_t(state)];
    if (!st.clip) return;
    const AnimationClip& clip = *st.clip;
    float t = time;
    // At 3.5 seconds, a 2 second clip is sampled at 1.5 if the state loops and held at 2 if not.
    // Negative times count as 0.
    if (clip.length > 0)
        t = st.loop ? std::fmod(std::max(time, 0.0f), clip.length) : std::clamp(time, 0.0f, clip.length);
    const std::vector<int>& map = stateChannels[size_t(state)];
    for (size_t i = 0; i < clip.tracks.size() && i < map.size(); ++i) {
        if (map[i] < 0) continue;
        Channel& ch = channels[size_t(map[i])];
        const AnimationClip::Track& track = clip.tracks[i];
        if (track.property == AnimationProperty::Rotation)
            (intoB ? ch.qb : ch.qa) = track.SampleRotation(t);
        else
            (intoB ? ch.b : ch.a) = track.SampleVector(t);
        (intoB ? ch.hasB : ch.hasA) = true;
    }
}

void Animator::ApplyPose() {
    // Clears the previous frame's marks, so a channel that neither state drives now is left
    // untouched.
    for (Channel& ch : channels) ch.hasA = ch.hasB = false;
    Sample(current, currentTime, false);
    float w = 0;
    if (next >= 0) {
        Sample(next, nextTime, true);
        w = fadeDuration > 0 ? std::clamp(fadeTime / fadeDuration, 0.0f, 1.0f) : 1.0f;
    }
    for (Channel& ch : channels) {
        if (!ch.hasA && !ch.hasB) continue;
        Transform* t = ch.target.Get();
        if (!t) continue;
        if (ch.property == AnimationProperty::Rotation) {
            // A value only one side drives fades against the pose the transform already has.
            const Quat from = ch.hasA ? ch.qa : t->localRotation();
            const Quat to = ch.hasB ? ch.qb : (next >= 0 ? t->localRotation() : ch.qa);
            t->SetLocalRotation(next >= 0 ? glm::normalize(glm::slerp(from, to, w)) : from);
        } else {
            const Vec3 cur =
                ch.property == AnimationProperty::Position ? t->localPosition() : t->localScale();
            const Vec3 from = ch.hasA ? ch.a : cur;
            const Vec3 to = ch.hasB ? ch.b : (next >= 0 ? cur : ch.a);
            // A quarter of the way through a fade from 0 to 10, this writes 2.5.
            const Vec3 v = next >= 0 ? glm::mix(from, to, w) : from;
            if (ch.property == AnimationProperty::Position)
                t->SetLocalPosition(v);
            else
                t->SetLocalScale(v);
        }
    }
}

void Animator::Update() {
    if (!EnsureBound()) return;
    if (current < 0) Enter(bound->defaultState, 0);
    // Runs before the times advance, so a fade started here already moves on by this frame's step.
    EvaluateTransitions();
    const float dt = Time::deltaTime() * speed;
    currentTime += dt * bound->states[size_t(current)].speed;
    if (next >= 0) {
        nextTime += dt * bound->states[size_t(next)].speed;
        // The fade follows the animator's speed but not the states' speeds: a state playing twice
        // as fast does not shorten it.
        fadeTime += dt;
        if (fadeTime >= fadeDuration) {
            // The entered state carries on from the time it reached during the fade, and ApplyPose
            // then writes it alone.
            current = next;
            currentTime = nextTime;
            next = -1;
        }
    }
    ApplyPose();
}

}  // namespace eng
