#pragma once
#include <array>
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace eng {

/// Plays a clip on the current audio device: one main voice plus a few overlapping one-shots.
/// It stops when disabled, deactivated or destroyed; with playOnAwake it starts on every enable.
class AudioSource : public Behaviour {
    DALGONA_COMPONENT(AudioSource, Behaviour)
  public:
    /// What Play() plays.
    std::shared_ptr<AudioClip> clip;
    /// 0..1; changes reach playing voices at the end of the frame.
    float volume = 1.0f;
    /// Playback speed; the SDL_mixer back end ignores it.
    float pitch = 1.0f;
    /// Play() repeats the clip until Stop().
    bool loop = false;
    /// Starts playing whenever the source becomes active and enabled.
    bool playOnAwake = true;
    /// Silences the source without stopping it.
    bool mute = false;

    static void Describe(Fields<AudioSource>& f) {
        f.Field("clip", &AudioSource::clip)
            .Field("volume", &AudioSource::volume)
            .Field("pitch", &AudioSource::pitch)
            .Field("loop", &AudioSource::loop)
            .Field("playOnAwake", &AudioSource::playOnAwake)
            .Field("mute", &AudioSource::mute);
    }

    /// Starts the clip from its beginning (restarting it when it already plays); silent without a clip.
    void Play();
    /// Stops the clip and the one-shots.
    void Stop();
    /// Holds the clip and the one-shots where they are.
    void Pause();
    /// Continues after Pause().
    void UnPause();
    /// Plays a clip over whatever the source plays, at volume times volumeScale, once.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    /// True while the clip or a one-shot plays and the source is not paused.
    bool isPlaying() const;
    /// Seconds into the clip (0 when it does not play).
    float time() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    float EffectiveVolume() const;
    PlayRequest Request(float volumeScale, int loops) const;

    static constexpr int kOneShotSlots = 8;
    struct OneShot {
        Voice voice;
        float scale = 1.0f;
    };
    Voice main;
    std::array<OneShot, kOneShotSlots> oneShots{};
    int nextOneShot = 0;
    float appliedVolume = -1.0f;
    bool paused = false;
};

}  // namespace eng
