#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Reflection.h"
#include "engine/Routine.h"
#include "framework/services/AudioClipInfo.h"
#include "framework/services/AudioSourceSet.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

namespace fw {

/// The app's sound service: one-shots through the engine's low-latency sound pool, loops (music)
/// through engine audio sources, and the volume and mute state of both channels in the preference
/// store. Every operation is static and acts on the live manager of the current world (its service
/// slot); without one, playback is a no-op. The clip table, sources and pending routines are the
/// manager's own and go with it.
class SoundManager : public eng::Behaviour {
    DALGONA_COMPONENT(SoundManager, eng::Behaviour)
  public:
    /// When set, the manager withdraws on its first frame and every playback becomes a no-op.
    bool disabled = false;
    /// The one-shot source of the source set.
    eng::Ref<eng::AudioSource> oneShotAudioSource;
    /// First loop source, and the model for further ones.
    eng::Ref<eng::AudioSource> loopAudioSource;
    /// The clip catalogue; an entry's position is its clip index.
    std::vector<AudioClipInfo> clipInfos;
    /// Clip index of the button click; -1 means no button sound.
    int buttonClipIndex = -1;
    /// Lists the scene-set fields.
    static void Describe(eng::Fields<SoundManager>& f);

    /// The live manager, or null.
    static SoundManager* Instance();

    // The six stored settings read as Name() and write as Name(value), so that SetVolumeOneShot and
    // SetVolumeLoop stay free for the operations that only touch the live outputs.
    /// "VolumeOneShot" (default 0.5).
    static float VolumeOneShot();
    /// Remembers the old volume in PreVolumeOneShot, applies the new one to the latest stream, stores it.
    static void VolumeOneShot(float value);
    /// "VolumeLoop" (default 0.5).
    static float VolumeLoop();
    /// Remembers the old volume in PreVolumeLoop, applies the new one to every loop source, stores it.
    static void VolumeLoop(float value);
    /// "PreVolumeOneShot" (default 0.5): the one-shot volume before its last change.
    static float PreVolumeOneShot();
    /// Stores "PreVolumeOneShot".
    static void PreVolumeOneShot(float value);
    /// "PreVolumeLoop" (default 0.5): the loop volume before its last change.
    static float PreVolumeLoop();
    /// Stores "PreVolumeLoop".
    static void PreVolumeLoop(float value);
    /// "MuteOneShot" is non-zero.
    static bool MuteOneShot();
    /// Muting sets the volume to 0; unmuting restores PreVolumeOneShot; stores the flag.
    static void MuteOneShot(bool value);
    /// "MuteLoop" is non-zero.
    static bool MuteLoop();
    /// Muting sets the volume to 0; unmuting restores PreVolumeLoop; stores the flag.
    static void MuteLoop(bool value);

    /// The engine clip of a catalogue name (null, with an error, for an unknown name).
    static std::shared_ptr<eng::AudioClip> GetClip(const std::string& name);
    /// Applies the stored volumes to the live outputs.
    static void RestoreSoundState();
    /// Sets the latest one-shot stream's volume; stores nothing.
    static void SetVolumeOneShot(float volumeScale);
    /// Sets every loop source's volume; stores nothing.
    static void SetVolumeLoop(float volumeScale);
    /// Stops the loop channel, then the one-shot channel.
    static void Stop();
    /// Cancels a pending delayed loop start and stops every loop source.
    static void StopLoop();
    /// Cancels a pending delayed one-shot and stops the latest one-shot stream.
    static void StopOneShot();
    /// Plays a catalogue clip once at VolumeOneShot times volumeScale.
    static void PlayOneShot(int clipIndex, float volumeScale = 0.5f);
    /// Plays a clip by name once.
    static void PlayOneShot(const std::string& clipName, float volumeScale = 0.5f);
    /// Loops a clip on a free loop source; a non-zero time stops every loop source that many real seconds
    /// later.
    static void PlayLoop(int clipIndex, float time = 0.0f);
    /// Loops a clip by name.
    static void PlayLoop(const std::string& clipName, float time = 0.0f);
    /// Plays a one-shot after delayTime real seconds; a new call replaces a pending one.
    static void DelayPlayOneShot(float delayTime, const std::string& clipName, float volumeScale = 0.5f);
    /// Starts a loop after delayTime real seconds; a new call replaces a pending one.
    static void PlayLoop(float delayTime, float loopTime, const std::string& clipName);
    /// Plays the button click, when there is a manager with a button clip.
    static void PlayButtonSound();
    /// Sound-pool stream id of the latest one-shot; 0 before the first.
    static int OneShotSoundId();
    /// The engine sources in use (an empty set without a manager).
    static const AudioSourceSet& Sources();

    /// With the app (World::SetApplicationPaused): pausing holds the sound pool's streams and every
    /// playing source of the set (the music); resuming lets them go on. A source the game had paused
    /// or stopped itself stays as it was.
    void OnApplicationPause(bool paused) override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    eng::Routine LoadAudioClips();
    bool FindIndex(const std::string& clipName, int& index) const;
    /// The loop source to play on: a free one, else a new copy of the first.
    eng::AudioSource* FreeLoopSource();

    std::vector<int> fileIDs;
    int oneShotSoundId = 0;
    std::vector<std::shared_ptr<eng::AudioClip>> clips;
    std::unordered_map<std::string, int> clipNameIndexPairs;
    AudioSourceSet sourceSet;
    eng::RoutineHandle stopLoopRoutine;
    eng::RoutineHandle delayPlayOneShotRoutine;
    eng::RoutineHandle delayPlayLoopRoutine;
    // Sources the app pause held, to be let go on resume.
    std::vector<eng::Ref<eng::AudioSource>> heldByPause;
};

}  // namespace fw
