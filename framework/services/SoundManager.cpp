#include "framework/services/SoundManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/audio/SoundPool.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(SoundManager)

eng::Ref<SoundManager> SoundManager::instance;
std::vector<int> SoundManager::fileIDs;
int SoundManager::oneShotSoundId = 0;

void AudioClipInfo::Describe(eng::Fields<AudioClipInfo>& f) {
    f.Field("Name", &AudioClipInfo::Name).Field("Path", &AudioClipInfo::Path);
}

void SoundManager::Describe(eng::Fields<SoundManager>& f) {
    f.Field("disabled", &SoundManager::disabled)
        .Field("clipInfos", &SoundManager::clipInfos)
        .Field("buttonClipIndex", &SoundManager::buttonClipIndex);
}

float SoundManager::VolumeOneShot() { return eng::PlayerPrefs::GetFloat("VolumeOneShot", 0.5f); }

void SoundManager::Awake() {
    if (instance && instance.Get() != this) {
        gameObject()->SetActive(false);
        return;
    }
    instance = this;
}

void SoundManager::Start() {
    if (instance.Get() != this) return;
    if (disabled) {
        instance.Reset();
        return;
    }
    fileIDs.assign(clipInfos.size(), 0);
    if (clipInfos.empty()) return;
    eng::SoundPool::Make(int(clipInfos.size()));
    for (size_t i = 0; i < clipInfos.size(); ++i)
        if (!clipInfos[i].Path.empty()) fileIDs[i] = eng::SoundPool::Load(clipInfos[i].Path);
}

void SoundManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void SoundManager::PlayOneShot(int clipIndex, float volumeScale) {
    if (!instance) return;
    if (clipIndex < 0 || size_t(clipIndex) >= fileIDs.size()) {
        eng::Log::Warning("SoundManager: clip index was not found. (" + std::to_string(clipIndex) + ")");
        return;
    }
    oneShotSoundId = eng::SoundPool::Play(fileIDs[size_t(clipIndex)], VolumeOneShot() * volumeScale, -1.0f, 1, 0, 1.0f);
}

void SoundManager::PlayButtonSound() {
    if (SoundManager* s = instance.Get(); s && s->buttonClipIndex != -1) PlayOneShot(s->buttonClipIndex, 0.5f);
}

}  // namespace fw
