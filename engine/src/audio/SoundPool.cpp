/*
 * Plays loaded sounds on a fixed set of streams on top of the shared audio device. All state is
 * static, so there is one pool at a time: Make sets up the slots, Load turns paths into sound ids,
 * Play turns a sound id into a stream id, and Release drops everything. Both kinds of id start at
 * 1, and 0 reports failure. Nothing announces the end of a sound; Play finds finished streams by
 * asking the device about each slot's voice.
 */
#include "engine/audio/SoundPool.h"

#include <algorithm>

#include "engine/Asset.h"
#include "engine/Log.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"

namespace eng {
namespace {
// Sound paths name files inside the content folder; anything that could leave it is refused.
bool InsideContent(const std::string& path) {
    if (path.empty() || path[0] == '/' || path[0] == '\\' || path.find('\\') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        // Only a whole component of two dots is refused: "a/../b" fails, while "a..b/c" passes.
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}
}  // namespace

bool SoundPool::made = false;
bool SoundPool::paused = false;
// Release does not reset this, so an id kept from an earlier pool does not match a stream of the
// next one.
int SoundPool::nextStreamId = 1;
uint64_t SoundPool::playCount = 0;
std::vector<std::shared_ptr<AudioClip>> SoundPool::sounds;
std::vector<SoundPool::Stream> SoundPool::streams;

void SoundPool::Make(int maxStreams) {
    if (made) Release();
    if (maxStreams < 1) {
        Log::Warning("SoundPool: a pool needs at least one stream; making one. (" +
                     std::to_string(maxStreams) + ")");
        maxStreams = 1;
    }
    streams.assign(size_t(maxStreams), Stream{});
    made = true;
}

int SoundPool::Load(const std::string& contentPath) {
    ENG_FAIL_IF(!made, "SoundPool: Load before Make. (" + contentPath + ")", 0);
    if (!InsideContent(contentPath)) {
        Log::Error("SoundPool: not a path inside the content folder. (" + contentPath + ")");
        return 0;
    }
    std::string error;
    auto clip = Assets::Load<AudioClip>(contentPath, &error);
    if (!clip) {
        Log::Error("SoundPool: cannot load a sound. (" + contentPath + "): " + error);
        return 0;
    }
    sounds.push_back(std::move(clip));
    // The id is the index plus one, which leaves 0 for failure; loading a path again gives a
    // second id.
    return int(sounds.size());
}

SoundPool::Stream* SoundPool::FindStream(int streamId) {
    // Empty slots carry id 0, so without this check the 0 from a failed Play would find one.
    if (streamId <= 0) return nullptr;
    for (Stream& s : streams)
        if (s.id == streamId) return &s;
    return nullptr;
}

int SoundPool::Play(int soundId, float leftVolume, float rightVolume, int priority, int loop, float rate) {
    if (!made) {
        Log::Warning("SoundPool: Play before Make. (" + std::to_string(soundId) + ")");
        return 0;
    }
    if (soundId <= 0 || soundId > int(sounds.size())) {
        Log::Warning("SoundPool: unknown sound id. (" + std::to_string(soundId) + ")");
        return 0;
    }
    AudioDevice& device = Audio::Device();
    // A free slot, else the lowest priority stream (the oldest of equals) gives way, unless the new
    // sound ranks below every playing one.
    Stream* slot = nullptr;
    for (Stream& s : streams)
        if (s.id == 0 || !device.IsActive(s.voice)) {
            slot = &s;
            break;
        }
    if (!slot) {
        // With priorities 2, 1, 1 and start counts 5, 7, 6 the third stream is chosen.
        for (Stream& s : streams)
            if (!slot || s.priority < slot->priority ||
                (s.priority == slot->priority && s.started < slot->started))
                slot = &s;
        // A new sound of equal priority still takes the slot.
        if (slot->priority > priority) {
            Log::Warning("SoundPool: every stream is taken by a higher priority; sound " +
                         std::to_string(soundId) + " was not played");
            return 0;
        }
        // The old voice has to stop before the new one starts, or the device could have no channel
        // left for it.
        device.Stop(slot->voice);
    }
    PlayRequest request;
    request.left = std::clamp(leftVolume, 0.0f, 1.0f);
    // A negative right volume means the same as the left.
    request.right = rightVolume < 0 ? request.left : std::clamp(rightVolume, 0.0f, 1.0f);
    request.loops = loop < -1 ? -1 : loop;
    request.rate = std::clamp(rate, 0.5f, 2.0f);
    request.group = AudioGroup::Pool;
    const Voice voice = device.Play(*sounds[size_t(soundId - 1)], request);
    // The slot's former sound has ended or been stopped by now, so the slot is emptied and its old
    // id stops matching.
    if (!voice.valid()) {
        *slot = Stream{};
        Log::Warning("SoundPool: the device did not start sound " + std::to_string(soundId));
        return 0;
    }
    slot->id = nextStreamId++;
    if (nextStreamId <= 0) nextStreamId = 1;
    slot->priority = priority;
    slot->started = ++playCount;
    slot->voice = voice;
    return slot->id;
}

void SoundPool::Stop(int streamId) {
    if (Stream* s = FindStream(streamId)) {
        Audio::Device().Stop(s->voice);
        *s = Stream{};
    }
}

void SoundPool::SetVolume(int streamId, float leftVolume, float rightVolume) {
    Stream* s = FindStream(streamId);
    if (!s) return;
    const float left = std::clamp(leftVolume, 0.0f, 1.0f);
    Audio::Device().SetVolume(s->voice, left, rightVolume < 0 ? left : std::clamp(rightVolume, 0.0f, 1.0f));
}

void SoundPool::PauseAll() {
    if (!made || paused) return;
    paused = true;
    Audio::Device().PauseAll(AudioGroup::Pool);
}

void SoundPool::ResumeAll() {
    if (!made || !paused) return;
    paused = false;
    Audio::Device().ResumeAll(AudioGroup::Pool);
}

void SoundPool::Release() {
    AudioDevice& device = Audio::Device();
    for (Stream& s : streams)
        if (s.id != 0 && device.IsActive(s.voice)) device.Stop(s.voice);
    // The device holds the group pause, which would outlast the pool and keep the next one silent.
    // It is lifted after the streams are stopped, so that none of them sounds again in between.
    if (paused) device.ResumeAll(AudioGroup::Pool);
    paused = false;
    made = false;
    streams.clear();
    sounds.clear();
}

bool SoundPool::IsPlaying(int streamId) {
    Stream* s = FindStream(streamId);
    return s && Audio::Device().IsActive(s->voice);
}

}  // namespace eng
