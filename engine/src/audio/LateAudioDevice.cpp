#include "engine/audio/LateAudioDevice.h"

#include <utility>

namespace eng {

LateAudioDevice::LateAudioDevice(int channelCount, Arrival arrival)
    : channelCount(channelCount), arrival(std::move(arrival)), standIn(channelCount) {
    // One entry per voice the first frames start, made before any frame runs.
    early.reserve(size_t(channelCount) * 2);
    // Nobody reads the record of calls the stand-in keeps for tests.
    standIn.recordLimit = 64;
}

LateAudioDevice::~LateAudioDevice() = default;

// Asks for the device without waiting, so any call that comes through here may be the one that
// performs the hand-over.
AudioDevice& LateAudioDevice::Current() {
    if (device) return *device;
    if (std::unique_ptr<AudioDevice> arrived = arrival(false)) HandOver(std::move(arrived));
    return device ? *device : static_cast<AudioDevice&>(standIn);
}

AudioDevice& LateAudioDevice::Wait() const {
    if (!device) HandOver(arrival(true));
    // The silent fallback means that a device is in place once Wait returns.
    if (!device) HandOver(std::make_unique<NullAudioDevice>(channelCount));
    return *device;
}

void LateAudioDevice::HandOver(std::unique_ptr<AudioDevice> arrived) const {
    if (!arrived) return;
    device = std::move(arrived);
    arrival = nullptr;  // lets go of whatever brought the device
    if (masterVolume != 1.0f) device->SetMasterVolume(masterVolume);
    for (Early& e : early) {
        float left = 0, right = 0;
        if (!standIn.VolumeOf(e.standIn, left, right)) continue;  // ended or stopped meanwhile
        PlayRequest request = e.request;
        request.left = left;
        request.right = right;
        e.moved = device->Play(*e.clip, request);
        if (e.paused) device->Pause(e.moved);
    }
    // Groups pause last, over the voices just started in them.
    for (int g = 0; g < kAudioGroupCount; ++g)
        if (groupPaused[g]) device->PauseAll(AudioGroup(g));
}

Voice LateAudioDevice::Moved(Voice voice) const {
    if (!device) return voice;
    // A voice that ended before the hand-over maps to an empty one; a voice not in the list was
    // started on the real device and passes unchanged.
    for (const Early& e : early)
        if (e.standIn == voice) return e.moved;
    return voice;
}

LateAudioDevice::Early* LateAudioDevice::FindEarly(Voice voice) {
    for (Early& e : early)
        if (e.standIn == voice) return &e;
    return nullptr;
}

Voice LateAudioDevice::Play(const AudioClip& clip, const PlayRequest& request) {
    AudioDevice& d = Current();
    const Voice voice = d.Play(clip, request);
    // Only the clip's address is kept, so the clip must live until the hand-over if its voice is
    // still active then.
    if (&d == &standIn && voice.valid()) early.push_back({voice, &clip, request, false, {}});
    return voice;
}

void LateAudioDevice::Stop(Voice voice) {
    // Current is evaluated before the argument, so a hand-over made by this very call is already
    // visible to Moved. The calls below count on the same order.
    Current().Stop(Moved(voice));
}

void LateAudioDevice::SetVolume(Voice voice, float left, float right) {
    Current().SetVolume(Moved(voice), left, right);
}

void LateAudioDevice::Pause(Voice voice) {
    AudioDevice& d = Current();
    if (&d == &standIn)
        if (Early* e = FindEarly(voice)) e->paused = true;
    d.Pause(Moved(voice));
}

void LateAudioDevice::Resume(Voice voice) {
    AudioDevice& d = Current();
    if (&d == &standIn)
        if (Early* e = FindEarly(voice)) e->paused = false;
    d.Resume(Moved(voice));
}

void LateAudioDevice::PauseAll(AudioGroup group) {
    // Recorded before Current, so that a hand-over inside the call already takes the new state
    // into account; SetMasterVolume does likewise.
    groupPaused[int(group)] = true;
    Current().PauseAll(group);
}

void LateAudioDevice::ResumeAll(AudioGroup group) {
    groupPaused[int(group)] = false;
    Current().ResumeAll(group);
}

void LateAudioDevice::SetMasterVolume(float volume) {
    masterVolume = volume;
    Current().SetMasterVolume(volume);
}

bool LateAudioDevice::IsActive(Voice voice) {
    return Current().IsActive(Moved(voice));
}

bool LateAudioDevice::IsPaused(Voice voice) {
    return Current().IsPaused(Moved(voice));
}

float LateAudioDevice::Position(Voice voice) {
    return Current().Position(Moved(voice));
}

}  // namespace eng
