/*
 * Holds the one current audio device together with the master volume and pause state that outlive
 * it. Callers reach the device through Device; UseDevice swaps it and gives the new one the
 * remembered state.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/audio/NullAudioDevice.h"

namespace eng {
namespace {
std::unique_ptr<AudioDevice>& Current() {
    // Built on first use, so a silent device is there before UseDevice is called.
    static std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
    return device;
}
}  // namespace

float Audio::masterVolume = 1.0f;
bool Audio::sourcesPaused = false;

AudioDevice& Audio::Device() {
    return *Current();
}

AudioDevice& Audio::UseDevice(std::unique_ptr<AudioDevice> device) {
    auto& current = Current();
    // Null falls back to silence, so Device has an object to return.
    current = device ? std::move(device) : std::make_unique<NullAudioDevice>();
    if (masterVolume != 1.0f) current->SetMasterVolume(masterVolume);
    if (sourcesPaused) current->PauseAll(AudioGroup::Sources);
    return *current;
}

NullAudioDevice& Audio::UseNullDevice(int channelCount) {
    return static_cast<NullAudioDevice&>(UseDevice(std::make_unique<NullAudioDevice>(channelCount)));
}

void Audio::SetMasterVolume(float volume) {
    masterVolume = std::clamp(volume, 0.0f, 1.0f);
    Device().SetMasterVolume(masterVolume);
}

void Audio::SetSourcesPaused(bool paused) {
    if (paused == sourcesPaused) return;
    sourcesPaused = paused;
    if (paused)
        Device().PauseAll(AudioGroup::Sources);
    else
        Device().ResumeAll(AudioGroup::Sources);
}

}  // namespace eng
