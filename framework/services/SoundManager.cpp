/*
 * Plays one-shot sounds through SoundPool and loops through AudioSource components, behind static
 * play and stop calls that do nothing while no manager is live. Awake claims the service slot and
 * sets up the sources; Start silences the loop sources and runs LoadAudioClips, which fills
 * fileIDs for one-shots and clips for loops, both indexed like clipInfos. Volumes and mute flags
 * live in PlayerPrefs, and RestoreSoundState applies the saved volumes to the sound. Delayed and
 * timed plays run as routines on the manager.
 */
#include "framework/services/SoundManager.h"

#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/ServiceRegistry.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundPool.h"
#include "framework/scene/BehaviourExtensions.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(SoundManager)

SoundManager* SoundManager::Instance() {
    return eng::ServiceRegistry::Live<SoundManager>();
}

int SoundManager::OneShotSoundId() {
    SoundManager* m = Instance();
    return m ? m->oneShotSoundId : 0;
}

const AudioSourceSet& SoundManager::Sources() {
    // Static, so the reference handed out without a manager stays valid.
    static const AudioSourceSet none;
    SoundManager* m = Instance();
    return m ? m->sourceSet : none;
}

void AudioClipInfo::Describe(eng::Fields<AudioClipInfo>& f) {
    f.Field("Name", &AudioClipInfo::Name)
        .Field("Path", &AudioClipInfo::Path)
        .Field("Type", &AudioClipInfo::Type);
}

void SoundManager::Describe(eng::Fields<SoundManager>& f) {
    f.Field("disabled", &SoundManager::disabled)
        .Field("oneShotAudioSource", &SoundManager::oneShotAudioSource)
        .Field("loopAudioSource", &SoundManager::loopAudioSource)
        .Field("clipInfos", &SoundManager::clipInfos)
        .Field("buttonClipIndex", &SoundManager::buttonClipIndex);
}

float SoundManager::VolumeOneShot() {
    return eng::PlayerPrefs::GetFloat("VolumeOneShot", 0.5f);
}
void SoundManager::VolumeOneShot(float value) {
    // The old volume must be saved before the new one is stored: going from 0.8 to 0.3 leaves 0.8
    // in PreVolumeOneShot and 0.3 in VolumeOneShot.
    PreVolumeOneShot(VolumeOneShot());
    SetVolumeOneShot(value);
    eng::PlayerPrefs::SetFloat("VolumeOneShot", value);
}
float SoundManager::VolumeLoop() {
    return eng::PlayerPrefs::GetFloat("VolumeLoop", 0.5f);
}
void SoundManager::VolumeLoop(float value) {
    PreVolumeLoop(VolumeLoop());
    SetVolumeLoop(value);
    eng::PlayerPrefs::SetFloat("VolumeLoop", value);
}
float SoundManager::PreVolumeOneShot() {
    return eng::PlayerPrefs::GetFloat("PreVolumeOneShot", 0.5f);
}
void SoundManager::PreVolumeOneShot(float value) {
    eng::PlayerPrefs::SetFloat("PreVolumeOneShot", value);
}
float SoundManager::PreVolumeLoop() {
    return eng::PlayerPrefs::GetFloat("PreVolumeLoop", 0.5f);
}
void SoundManager::PreVolumeLoop(float value) {
    eng::PlayerPrefs::SetFloat("PreVolumeLoop", value);
}
bool SoundManager::MuteOneShot() {
    return eng::PlayerPrefs::GetInt("MuteOneShot", 0) != 0;
}
void SoundManager::MuteOneShot(bool value) {
    // Muting at 0.8 stores 0 and saves 0.8 as the previous volume. Unmuting reads that 0.8 as the
    // argument before VolumeOneShot overwrites the previous volume with the current 0.
    VolumeOneShot(value ? 0.0f : PreVolumeOneShot());
    eng::PlayerPrefs::SetInt("MuteOneShot", value ? 1 : 0);
}
bool SoundManager::MuteLoop() {
    return eng::PlayerPrefs::GetInt("MuteLoop", 0) != 0;
}
void SoundManager::MuteLoop(bool value) {
    VolumeLoop(value ? 0.0f : PreVolumeLoop());
    eng::PlayerPrefs::SetInt("MuteLoop", value ? 1 : 0);
}

void SoundManager::Awake() {
    if (!gameObject()->world()->Services().Claim(this)) {
        gameObject()->SetActive(false);
        return;
    }
    sourceSet.OneShot = oneShotAudioSource;
    // The first entry doubles as the model that FreeLoopSource copies, so it must stay at the
    // front.
    sourceSet.LoopList.assign(1, loopAudioSource);
}

void SoundManager::Start() {
    if (Instance() != this) return;
    if (disabled) {
        // With the slot given up, the static play calls find no manager and return without a
        // sound.
        gameObject()->world()->Services().Release(this);
        return;
    }
    SetVolumeOneShot(0.0f);
    // Only the sources go silent; the saved volume is untouched, so loops stay unheard until
    // RestoreSoundState or a volume setter runs.
    SetVolumeLoop(0.0f);
    StartRoutine(LoadAudioClips());
}

void SoundManager::OnDestroy() {
    if (eng::World* w = gameObject()->world()) w->Services().Release(this);
}

void SoundManager::OnApplicationPause(bool paused) {
    if (Instance() != this) return;
    if (!paused) {
        eng::SoundPool::ResumeAll();
        for (auto& held : heldByPause)
            if (eng::AudioSource* source = held.Get()) source->UnPause();
        // Cleared so that the next resume wakes only the sources held by the pause just before it.
        heldByPause.clear();
        return;
    }
    eng::SoundPool::PauseAll();
    auto hold = [this](eng::AudioSource* source) {
        // Only sources playing at this moment are remembered, so resuming does not start one that
        // was already idle.
        if (!source || !source->isPlaying()) return;
        source->Pause();
        heldByPause.emplace_back(source);
    };
    hold(sourceSet.OneShot.Get());
    for (auto& s : sourceSet.LoopList) hold(s.Get());
}

eng::Routine SoundManager::LoadAudioClips() {
    if (clipInfos.empty()) co_return;
    // If two entries share a name, the later index wins: "hit" at 1 and 4 is found as 4.
    for (size_t i = 0; i < clipInfos.size(); ++i) clipNameIndexPairs[clipInfos[i].Name] = int(i);
    eng::SoundPool::Make(int(clipInfos.size()));
    fileIDs.assign(clipInfos.size(), 0);
    // An entry without a file has nothing for the pool to load; its id stays 0 and plays nothing.
    for (size_t i = 0; i < clipInfos.size(); ++i)
        if (!clipInfos[i].Path.empty()) fileIDs[i] = eng::SoundPool::Load(clipInfos[i].Path);
    eng::Log::Info("SoundManager: clips load from " + eng::Assets::ContentRoot() + "/");
    // Sized before loading so that positions match clipInfos; an entry with no path, or whose load
    // fails, stays null and the others keep their index.
    clips.assign(clipInfos.size(), nullptr);
    for (size_t i = 0; i < clipInfos.size(); ++i) {
        if (clipInfos[i].Path.empty()) continue;
        std::string error;
        clips[i] = eng::Assets::Load<eng::AudioClip>(clipInfos[i].Path, &error);
        if (!clips[i])
            eng::Log::Error("SoundManager: cannot load a clip. (" + clipInfos[i].Path + ": " + error + ")");
    }
}

// Logs an unknown name and leaves index unchanged, so callers must test the result before using
// it.
bool SoundManager::FindIndex(const std::string& clipName, int& index) const {
    auto it = clipNameIndexPairs.find(clipName);
    if (it == clipNameIndexPairs.end()) {
        eng::Log::Error("SoundManager: clip name was not found. (" + clipName + ")");
        return false;
    }
    index = it->second;
    return true;
}

std::shared_ptr<eng::AudioClip> SoundManager::GetClip(const std::string& name) {
    SoundManager* m = eng::ServiceRegistry::Need<SoundManager>("SoundManager.GetClip");
    int index = 0;
    // Besides an unknown name, null also comes back for a clip that has no path or failed to load.
    if (!m || !m->FindIndex(name, index) || size_t(index) >= m->clips.size()) return nullptr;
    return m->clips[size_t(index)];
}

void SoundManager::RestoreSoundState() {
    if (!Instance()) return;
    SetVolumeOneShot(VolumeOneShot());
    SetVolumeLoop(VolumeLoop());
}

void SoundManager::SetVolumeOneShot(float volumeScale) {
    SoundManager* m = Instance();
    // Reaches only the one-shot started last, since oneShotSoundId holds a single id; 0 means
    // there is none to adjust.
    if (m && m->oneShotSoundId != 0) eng::SoundPool::SetVolume(m->oneShotSoundId, volumeScale, -1.0f);
}

void SoundManager::SetVolumeLoop(float volumeScale) {
    SoundManager* m = Instance();
    if (!m) return;
    for (auto& s : m->sourceSet.LoopList)
        if (eng::AudioSource* source = s.Get()) source->volume = volumeScale;
}

void SoundManager::Stop() {
    if (!Instance()) return;
    StopLoop();
    StopOneShot();
}

void SoundManager::StopLoop() {
    SoundManager* m = Instance();
    if (!m) return;
    // A delayed loop still waiting is cancelled first; otherwise it would start after the stop.
    BehaviourExtensions::SafeStopRoutine(m, m->delayPlayLoopRoutine);
    for (auto& s : m->sourceSet.LoopList)
        if (eng::AudioSource* source = s.Get()) {
            source->loop = false;
            source->Stop();
        }
}

void SoundManager::StopOneShot() {
    SoundManager* m = Instance();
    if (!m) return;
    BehaviourExtensions::SafeStopRoutine(m, m->delayPlayOneShotRoutine);
    eng::SoundPool::Stop(m->oneShotSoundId);
}

void SoundManager::PlayOneShot(int clipIndex, float volumeScale) {
    SoundManager* m = Instance();
    if (!m) return;
    // Until LoadAudioClips has filled fileIDs the list is empty, so any index ends here with a
    // warning.
    if (clipIndex < 0 || size_t(clipIndex) >= m->fileIDs.size()) {
        eng::Log::Warning("SoundManager: clip index was not found. (" + std::to_string(clipIndex) + ")");
        return;
    }
    // The scale multiplies the saved volume: 0.5 saved and a scale of 0.5 play at 0.25. The new id
    // replaces the last one, so StopOneShot and SetVolumeOneShot no longer reach the earlier
    // sound.
    m->oneShotSoundId =
        eng::SoundPool::Play(m->fileIDs[size_t(clipIndex)], VolumeOneShot() * volumeScale, -1.0f, 1, 0, 1.0f);
}

void SoundManager::PlayOneShot(const std::string& clipName, float volumeScale) {
    SoundManager* m = Instance();
    int index = 0;
    if (m && m->FindIndex(clipName, index)) PlayOneShot(index, volumeScale);
}

eng::AudioSource* SoundManager::FreeLoopSource() {
    // An idle source is reused before a new one is made, so a copy is needed only when every live
    // source is busy.
    for (auto& s : sourceSet.LoopList)
        if (eng::AudioSource* source = s.Get(); source && !source->isPlaying()) return source;
    eng::AudioSource* model = sourceSet.LoopList.empty() ? nullptr : sourceSet.LoopList.front().Get();
    if (!model) {
        eng::Log::Error("SoundManager: no loop source to copy. (loopAudioSource)");
        return nullptr;
    }
    // A fresh object with a copy of the source's settings: cloning the model's own object could
    // copy whatever else lives on it (the manager itself, when the source sits beside it).
    eng::GameObject* holder = eng::GameObject::Create(model->gameObject()->name, transform());
    eng::AudioSource* copy = holder->AddComponent<eng::AudioSource>();
    // Taking the model's current volume keeps a new loop as loud as the others, as SetVolumeLoop
    // has already run on the model.
    copy->volume = model->volume;
    copy->pitch = model->pitch;
    copy->mute = model->mute;
    copy->playOnAwake = false;
    // Listing the copy lets later calls reuse it once idle, and lets StopLoop, SetVolumeLoop and
    // the pause handling reach it.
    sourceSet.LoopList.emplace_back(copy);
    return copy;
}

void SoundManager::PlayLoop(int clipIndex, float time) {
    SoundManager* m = Instance();
    if (!m) return;
    if (clipIndex < 0 || size_t(clipIndex) >= m->clips.size()) {
        eng::Log::Warning("SoundManager: clip index was not found. (" + std::to_string(clipIndex) + ")");
        return;
    }
    eng::AudioSource* chosen = m->FreeLoopSource();
    if (!chosen) return;
    chosen->clip = m->clips[size_t(clipIndex)];
    chosen->loop = true;
    chosen->Play();
    // A time of 0 means no timer: the loop runs until something stops it.
    if (time == 0.0f) return;
    // When the time is up StopLoop silences all loop sources, not just the chosen one, and cancels
    // a delayed loop still waiting.
    BehaviourExtensions::SafeDelayExecute(m, m->stopLoopRoutine, time, eng::Action<>([] { StopLoop(); }),
                                          true);
}

void SoundManager::PlayLoop(const std::string& clipName, float time) {
    SoundManager* m = Instance();
    int index = 0;
    if (m && m->FindIndex(clipName, index)) PlayLoop(index, time);
}

void SoundManager::DelayPlayOneShot(float delayTime, const std::string& clipName, float volumeScale) {
    SoundManager* m = Instance();
    if (!m) return;
    // The lambda copies clipName because the caller's string may be gone when the delay ends. The
    // name is looked up only then, so an unknown one is logged late, and the volume used is the
    // one saved at that time.
    BehaviourExtensions::SafeDelayExecute(
        m, m->delayPlayOneShotRoutine, delayTime,
        eng::Action<>([clipName, volumeScale] { PlayOneShot(clipName, volumeScale); }), true);
}

void SoundManager::PlayLoop(float delayTime, float loopTime, const std::string& clipName) {
    SoundManager* m = Instance();
    if (!m) return;
    // loopTime counts from the start of the sound, not from this call: a delay of 2 and a loopTime
    // of 10 play from second 2 to second 12. A loopTime of 0 sets no end.
    BehaviourExtensions::SafeDelayExecute(
        m, m->delayPlayLoopRoutine, delayTime,
        eng::Action<>([clipName, loopTime] { PlayLoop(clipName, loopTime); }), true);
}

void SoundManager::PlayButtonSound() {
    // An index of -1 means no button sound and is skipped here, which avoids the warning
    // PlayOneShot would log for it.
    if (SoundManager* s = Instance(); s && s->buttonClipIndex != -1) PlayOneShot(s->buttonClipIndex, 0.5f);
}

}  // namespace fw
