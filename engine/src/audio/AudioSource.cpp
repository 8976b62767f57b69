/*
 * Plays one main clip and a fixed set of overlapping one-shots through the current audio device.
 * Play and PlayOneShot keep the voices they start, and the other methods act on those voices. The
 * paused flag covers the whole source, and LateUpdate passes volume changes on to sounds already
 * playing, comparing against the value applied last.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/Audio.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(AudioSource)

float AudioSource::EffectiveVolume() const {
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

PlayRequest AudioSource::Request(float volumeScale, int loops) const {
    PlayRequest r;
    // Clamped again after scaling: volume 0.5 with scale 3 gives 1.5, which plays at 1. Equal
    // sides keep the sound centred.
    r.left = r.right = std::clamp(EffectiveVolume() * volumeScale, 0.0f, 1.0f);
    r.loops = loops;
    r.rate = std::max(pitch, 0.01f);
    r.group = AudioGroup::Sources;
    return r;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource: cannot play a disabled audio source. (" + name() + ")");
        return;
    }
    AudioDevice& device = Audio::Device();
    // The old voice is stopped and forgotten before UnPause, which would otherwise let it sound
    // again for a moment. One-shots paused with the source do carry on.
    if (main.valid() && device.IsActive(main)) device.Stop(main);
    main = {};
    if (paused) UnPause();
    appliedVolume = EffectiveVolume();
    if (!clip) return;
    // -1 repeats without end, 0 plays the clip once.
    main = device.Play(*clip, Request(1.0f, loop ? -1 : 0));
}

void AudioSource::Stop() {
    AudioDevice& device = Audio::Device();
    if (main.valid() && device.IsActive(main)) device.Stop(main);
    main = {};
    for (OneShot& s : oneShots) {
        if (s.voice.valid() && device.IsActive(s.voice)) device.Stop(s.voice);
        s.voice = {};
    }
    // Cleared so that a source stopped while paused does not start its next one-shot paused.
    paused = false;
}

void AudioSource::Pause() {
    if (paused) return;
    paused = true;
    AudioDevice& device = Audio::Device();
    if (main.valid()) device.Pause(main);
    for (OneShot& s : oneShots)
        if (s.voice.valid()) device.Pause(s.voice);
}

void AudioSource::UnPause() {
    if (!paused) return;
    paused = false;
    AudioDevice& device = Audio::Device();
    if (main.valid()) device.Resume(main);
    for (OneShot& s : oneShots)
        if (s.voice.valid()) device.Resume(s.voice);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("AudioSource: PlayOneShot was given no clip. (" + name() + ")");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource: cannot play a disabled audio source. (" + name() + ")");
        return;
    }
    AudioDevice& device = Audio::Device();
    // Reuse a finished slot; when all are busy the oldest one-shot makes room.
    int slot = -1;
    for (int i = 0; i < kOneShotSlots && slot < 0; ++i)
        if (!oneShots[size_t(i)].voice.valid() || !device.IsActive(oneShots[size_t(i)].voice)) slot = i;
    if (slot < 0) {
        slot = nextOneShot;
        device.Stop(oneShots[size_t(slot)].voice);
    }
    // One past the slot just used, wrapping to 0, is where the next one-shot goes if it finds no
    // slot free.
    nextOneShot = (slot + 1) % kOneShotSlots;
    OneShot& s = oneShots[size_t(slot)];
    s.scale = volumeScale;
    s.voice = device.Play(*oneShot, Request(volumeScale, 0));
    // A one-shot started on a paused source waits with the others until UnPause.
    if (paused && s.voice.valid()) device.Pause(s.voice);
}

bool AudioSource::isPlaying() const {
    if (paused) return false;
    AudioDevice& device = Audio::Device();
    if (main.valid() && device.IsActive(main)) return true;
    for (const OneShot& s : oneShots)
        if (s.voice.valid() && device.IsActive(s.voice)) return true;
    return false;
}

float AudioSource::time() const {
    return main.valid() ? Audio::Device().Position(main) : 0.0f;
}

void AudioSource::OnEnable() {
    // Runs at each enabling, not just the first; OnDisable has dropped the voices, so the clip
    // starts over.
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::LateUpdate() {
    const float v = EffectiveVolume();
    // The device is called only when volume or mute changed the result since the last time.
    if (v == appliedVolume) return;
    appliedVolume = v;
    AudioDevice& device = Audio::Device();
    if (main.valid() && device.IsActive(main)) device.SetVolume(main, v, v);
    for (const OneShot& s : oneShots)
        if (s.voice.valid() && device.IsActive(s.voice)) {
            // Each one-shot keeps its own scale: a source volume of 0.5 and a scale of 1.5 give
            // 0.75.
            const float scaled = std::clamp(v * s.scale, 0.0f, 1.0f);
            device.SetVolume(s.voice, scaled, scaled);
        }
}

}  // namespace eng
