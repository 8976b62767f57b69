#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioDevice.h"

namespace eng {

/// Stands in for a sound device that is still on its way (opened on another thread after the first
/// frame, say), so that nothing waits for it: until it arrives, voices play silently on a null device
/// that keeps their time, volumes and pauses; when it arrives, every voice still playing starts on it
/// from the beginning with its volumes, pauses and the master volume, and the voices handed out
/// before keep steering their sounds there. Only the name and audibility wait for the device.
/// Calls must come from one thread. A clip must outlive its voices, as with any device.
class LateAudioDevice final : public AudioDevice {
  public:
    /// Asked at each call whether the device has arrived: null while it has not and `wait` is false;
    /// with `wait` true it blocks until it is there (or hands over a stand-in that plays nothing).
    using Arrival = std::function<std::unique_ptr<AudioDevice>(bool wait)>;

    LateAudioDevice(int channelCount, Arrival arrival);
    ~LateAudioDevice() override;

    const char* Name() const override { return Wait().Name(); }
    bool Audible() const override { return Wait().Audible(); }
    int ChannelCount() const override { return channelCount; }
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

    /// True once the device has arrived and the calls go to it.
    bool Arrived() const { return device != nullptr; }

  private:
    /// A voice started before the device arrived: what it played, and what it became after.
    struct Early {
        Voice standIn;
        const AudioClip* clip = nullptr;
        PlayRequest request;
        bool paused = false;  // paused on its own, not with its group
        Voice moved;
    };
    /// The device, or the stand-in while it has not arrived (asked once per call).
    AudioDevice& Current();
    AudioDevice& Wait() const;
    void HandOver(std::unique_ptr<AudioDevice> arrived) const;
    /// The device's voice for a voice handed out before it arrived; others pass unchanged.
    Voice Moved(Voice voice) const;
    Early* FindEarly(Voice voice);

    int channelCount;
    mutable Arrival arrival;
    mutable NullAudioDevice standIn;
    mutable std::vector<Early> early;
    mutable std::unique_ptr<AudioDevice> device;
    float masterVolume = 1.0f;
    bool groupPaused[kAudioGroupCount] = {};
};

}  // namespace eng
