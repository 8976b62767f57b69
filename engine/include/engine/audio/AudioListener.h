#pragma once
#include "engine/Behaviour.h"
#include "engine/Reflection.h"

namespace eng {

/// The ears of the scene. Sound is not placed in space, so what it carries are the listener-wide
/// settings: the overall volume and the pause of every audio source.
class AudioListener : public Behaviour {
    DALGONA_COMPONENT(AudioListener, Behaviour)
  public:
    /// Volume over all sound, 0..1.
    static float volume();
    static void SetVolume(float value);
    /// Pauses every audio source (the sound pool keeps playing).
    static bool pause();
    static void SetPause(bool value);
};

}  // namespace eng
