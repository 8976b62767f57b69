#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Reflection.h"

namespace fw {

/// One entry of the sound catalogue.
struct AudioClipInfo {
    /// Key by which callers play the clip.
    std::string Name;
    /// The sound file, a path under the content folder.
    std::string Path;
    /// Lists the record's fields.
    static void Describe(eng::Fields<AudioClipInfo>& f);
};

/// The app's sound service. So far: the one-shot channel over the engine's sound pool and the
/// button click.
class SoundManager : public eng::Behaviour {
    DALGONA_COMPONENT(SoundManager, eng::Behaviour)
public:
    /// When set, the manager withdraws on its first frame and every playback becomes a no-op.
    bool disabled = false;
    /// The clip catalogue; an entry's position is its clip index.
    std::vector<AudioClipInfo> clipInfos;
    /// Clip index of the button click; -1 means no button sound.
    int buttonClipIndex = -1;
    /// Lists the scene-set fields.
    static void Describe(eng::Fields<SoundManager>& f);

    /// The live manager, or null.
    static SoundManager* Instance() { return instance.Get(); }
    /// One-shot channel volume from the preference store (default 0.5).
    static float VolumeOneShot();
    /// Plays a catalogue clip once on the one-shot channel at VolumeOneShot times volumeScale.
    static void PlayOneShot(int clipIndex, float volumeScale = 0.5f);
    /// Plays the button click, when there is a manager with a button clip.
    static void PlayButtonSound();
    /// Sound-pool stream id of the latest one-shot; 0 before the first.
    static int OneShotSoundId() { return oneShotSoundId; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static eng::Ref<SoundManager> instance;
    static std::vector<int> fileIDs;
    static int oneShotSoundId;
};

}  // namespace fw
