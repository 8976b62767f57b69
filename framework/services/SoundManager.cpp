#include "framework/services/SoundManager.h"

#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundPool.h"
#include "framework/scene/BehaviourExtensions.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(SoundManager)

eng::Ref<SoundManager> SoundManager::instance;
std::vector<int> SoundManager::fileIDs;
int SoundManager::oneShotSoundId = 0;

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
    if (instance && instance.Get() != this) {
        gameObject()->SetActive(false);
        return;
    }
    instance = this;
    sourceSet.OneShot = oneShotAudioSource;
    sourceSet.LoopList.assign(1, loopAudioSource);
    clips.clear();
    clipNameIndexPairs.clear();
    fileIDs.clear();
    heldByPause.clear();
    oneShotSoundId = 0;
}

void SoundManager::Start() {
    if (instance.Get() != this) return;
    if (disabled) {
        instance.Reset();
        return;
    }
    SetVolumeOneShot(0.0f);
    SetVolumeLoop(0.0f);
    StartRoutine(LoadAudioClips());
}

void SoundManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void SoundManager::OnApplicationPause(bool paused) {
    if (instance.Get() != this) return;
    if (!paused) {
        eng::SoundPool::ResumeAll();
        for (auto& held : heldByPause)
            if (eng::AudioSource* source = held.Get()) source->UnPause();
        heldByPause.clear();
        return;
    }
    eng::SoundPool::PauseAll();
    auto hold = [](eng::AudioSource* source) {
        if (!source || !source->isPlaying()) return;
        source->Pause();
        heldByPause.emplace_back(source);
    };
    hold(sourceSet.OneShot.Get());
    for (auto& s : sourceSet.LoopList) hold(s.Get());
}

eng::Routine SoundManager::LoadAudioClips() {
    if (clipInfos.empty()) co_return;
    for (size_t i = 0; i < clipInfos.size(); ++i) clipNameIndexPairs[clipInfos[i].Name] = int(i);
    eng::SoundPool::Make(int(clipInfos.size()));
    fileIDs.assign(clipInfos.size(), 0);
    // An entry without a file has nothing for the pool to load; its id stays 0 and plays nothing.
    for (size_t i = 0; i < clipInfos.size(); ++i)
        if (!clipInfos[i].Path.empty()) fileIDs[i] = eng::SoundPool::Load(clipInfos[i].Path);
    eng::Log::Info("SoundManager: clips load from " + eng::Assets::ContentRoot() + "/");
    clips.assign(clipInfos.size(), nullptr);
    for (size_t i = 0; i < clipInfos.size(); ++i) {
        if (clipInfos[i].Path.empty()) continue;
        std::string error;
        clips[i] = eng::Assets::Load<eng::AudioClip>(clipInfos[i].Path, &error);
        if (!clips[i])
            eng::Log::Error("SoundManager: cannot load a clip. (" + clipInfos[i].Path + ": " + error + ")");
    }
}

bool SoundManager::FindIndex(const std::string& clipName, int& index) {
    auto it = clipNameIndexPairs.find(clipName);
    if (it == clipNameIndexPairs.end()) {
        eng::Log::Error("SoundManager: clip name was not found. (" + clipName + ")");
        return false;
    }
    index = it->second;
    return true;
}

std::shared_ptr<eng::AudioClip> SoundManager::GetClip(const std::string& name) {
    int index = 0;
    if (!FindIndex(name, index) || size_t(index) >= clips.size()) return nullptr;
    return clips[size_t(index)];
}

void SoundManager::RestoreSoundState() {
    if (!instance) return;
    SetVolumeOneShot(VolumeOneShot());
    SetVolumeLoop(VolumeLoop());
}

void SoundManager::SetVolumeOneShot(float volumeScale) {
    if (oneShotSoundId != 0) eng::SoundPool::SetVolume(oneShotSoundId, volumeScale, -1.0f);
}

void SoundManager::SetVolumeLoop(float volumeScale) {
    for (auto& s : sourceSet.LoopList)
        if (eng::AudioSource* source = s.Get()) source->volume = volumeScale;
}

void SoundManager::Stop() {
    if (!instance) return;
    StopLoop();
    StopOneShot();
}

void SoundManager::StopLoop() {
    SoundManager* m = instance.Get();
    if (!m) return;
    BehaviourExtensions::SafeStopRoutine(m, delayPlayLoopRoutine);
    for (auto& s : sourceSet.LoopList)
        if (eng::AudioSource* source = s.Get()) {
            source->loop = false;
            source->Stop();
        }
}

void SoundManager::StopOneShot() {
    SoundManager* m = instance.Get();
    if (!m) return;
    BehaviourExtensions::SafeStopRoutine(m, delayPlayOneShotRoutine);
    eng::SoundPool::Stop(oneShotSoundId);
}

void SoundManager::PlayOneShot(int clipIndex, float volumeScale) {
    if (!instance) return;
    if (clipIndex < 0 || size_t(clipIndex) >= fileIDs.size()) {
        eng::Log::Warning("SoundManager: clip index was not found. (" + std::to_string(clipIndex) + ")");
        return;
    }
    oneShotSoundId =
        eng::SoundPool::Play(fileIDs[size_t(clipIndex)], VolumeOneShot() * volumeScale, -1.0f, 1, 0, 1.0f);
}

void SoundManager::PlayOneShot(const std::string& clipName, float volumeScale) {
    if (!instance) return;
    int index = 0;
    if (FindIndex(clipName, index)) PlayOneShot(index, volumeScale);
}

void SoundManager::PlayLoop(int clipIndex, float time) {
    SoundManager* m = instance.Get();
    if (!m) return;
    if (clipIndex < 0 || size_t(clipIndex) >= clips.size()) {
        eng::Log::Warning("SoundManager: clip index was not found. (" + std::to_string(clipIndex) + ")");
        return;
    }
    eng::AudioSource* chosen = nullptr;
    for (auto& s : sourceSet.LoopList)
        if (eng::AudioSource* source = s.Get(); source && !source->isPlaying()) {
            chosen = source;
            break;
        }
    if (!chosen) {
        eng::AudioSource* model = sourceSet.LoopList.empty() ? nullptr : sourceSet.LoopList.front().Get();
        if (!model) {
            eng::Log::Error("SoundManager: no loop source to copy. (loopAudioSource)");
            return;
        }
        // A fresh object with a copy of the source's settings: cloning the model's own object could
        // copy whatever else lives on it (the manager itself, when the source sits beside it).
        eng::GameObject* holder = eng::GameObject::Create(model->gameObject()->name, m->transform());
        chosen = holder->AddComponent<eng::AudioSource>();
        chosen->volume = model->volume;
        chosen->pitch = model->pitch;
        chosen->mute = model->mute;
        chosen->playOnAwake = false;
        sourceSet.LoopList.emplace_back(chosen);
    }
    chosen->clip = clips[size_t(clipIndex)];
    chosen->loop = true;
    chosen->Play();
    if (time == 0.0f) return;
    BehaviourExtensions::SafeDelayExecute(m, stopLoopRoutine, time, eng::Action<>([] { StopLoop(); }), true);
}

void SoundManager::PlayLoop(const std::string& clipName, float time) {
    if (!instance) return;
    int index = 0;
    if (FindIndex(clipName, index)) PlayLoop(index, time);
}

void SoundManager::DelayPlayOneShot(float delayTime, const std::string& clipName, float volumeScale) {
    SoundManager* m = instance.Get();
    if (!m) return;
    BehaviourExtensions::SafeDelayExecute(
        m, delayPlayOneShotRoutine, delayTime,
        eng::Action<>([clipName, volumeScale] { PlayOneShot(clipName, volumeScale); }), true);
}

void SoundManager::PlayLoop(float delayTime, float loopTime, const std::string& clipName) {
    SoundManager* m = instance.Get();
    if (!m) return;
    BehaviourExtensions::SafeDelayExecute(
        m, delayPlayLoopRoutine, delayTime,
        eng::Action<>([clipName, loopTime] { PlayLoop(clipName, loopTime); }), true);
}

void SoundManager::PlayButtonSound() {
    if (SoundManager* s = instance.Get(); s && s->buttonClipIndex != -1)
        PlayOneShot(s->buttonClipIndex, 0.5f);
}

}  // namespace fw
