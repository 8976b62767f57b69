#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace eng {

/// The desktop back end on SDL_mixer: one mixer channel per voice, clips converted to the device's
/// format on their first play. Only one can be open at a time (SDL_mixer is process-wide).
class MixerAudioDevice : public AudioDevice {
public:
    /// Opens the sound device; when that fails, opens SDL's dummy driver instead and logs that the game
    /// runs without sound. Null (logged) when even the dummy driver cannot open or a mixer is already open.
    static std::unique_ptr<MixerAudioDevice> Open(int channelCount = 32);
    ~MixerAudioDevice() override;

    const char* Name() const override { return name.c_str(); }
    bool Audible() const override { return audible; }
    int ChannelCount() const override { return int(channels.size()); }

    Voice Play(const AudioClip& clip, const PlayRequest& request) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float left, float right) override;
    void Pause(Voice voice) override;
    void Resume(Voice voice) override;
    void PauseAll(AudioGroup group) override;
    void ResumeAll(AudioGroup group) override;
    void SetMasterVolume(float volume) override;
    bool IsActive(Voice voice) override;
    bool IsPaused(Voice voice) override;
    float Position(Voice voice) override;

    /// The output format SDL_mixer settled on.
    int OutputFrequency() const { return frequency; }
    int OutputChannels() const { return outputChannels; }

private:
    struct Channel {
        uint32_t serial = 0;
        bool paused = false;
        AudioGroup group = AudioGroup::Sources;
        int loops = 0;
        double length = 0.0;
        double elapsed = 0.0;
    };
    MixerAudioDevice(int channelCount, int frequency, uint16_t format, int outputChannels, std::string driver);
    /// The clip's samples in the device format, converted once per device opening.
    void* Prepare(const AudioClip& clip);
    Channel* Find(Voice voice);
    void Sync();
    void Apply(int channel);

    std::vector<Channel> channels;
    bool groupPaused[kAudioGroupCount] = {};
    int frequency = 0;
    uint16_t format = 0;
    int outputChannels = 0;
    bool audible = true;
    std::string name;
    uint32_t generation = 0;
    double lastTime = 0.0;
};

}  // namespace eng
