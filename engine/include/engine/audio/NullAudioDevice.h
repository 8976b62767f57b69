#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace eng {

/// One call the null device received, as tests and headless traces read it.
struct AudioCall {
    enum class Kind { Play, Stop, SetVolume, Pause, Resume, PauseAll, ResumeAll, MasterVolume };
    Kind kind = Kind::Play;
    /// Clip name (Play only), kept by the device that recorded the call.
    std::string_view clip;
    /// Channel of the voice, -1 for calls that name none.
    int channel = -1;
    /// Volumes for Play and SetVolume; MasterVolume keeps its value in `left`.
    float left = 0.0f, right = 0.0f;
    int loops = 0;
    float rate = 1.0f;
    AudioGroup group = AudioGroup::Sources;
    /// One line such as "play prick.wav ch 3 vol 0.50/0.50 loops 0 rate 1.00 pool".
    std::string ToString() const;
};

/// A silent device for headless runs and tests: records every call and simulates playback with the
/// world's real (unscaled) time, so a one-shot ends once its clip's length has passed.
class NullAudioDevice : public AudioDevice {
  public:
    explicit NullAudioDevice(int channelCount = 32);

    const char* Name() const override { return "null"; }
    bool Audible() const override { return false; }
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

    /// Every call so far, oldest first (the oldest half is dropped past `recordLimit` entries).
    const std::vector<AudioCall>& Calls() const { return calls; }
    void ClearCalls() { calls.clear(); }
    /// Number of recorded calls of a kind.
    int Count(AudioCall::Kind kind) const;
    /// The most recent call of a kind, or null.
    const AudioCall* Last(AudioCall::Kind kind) const;
    /// Voices playing or paused right now.
    int ActiveCount();
    /// Current volumes of an active voice (false when it is not active).
    bool VolumeOf(Voice voice, float& left, float& right);
    float MasterVolume() const { return masterVolume; }

    /// Upper bound of the record, so that a long headless run does not grow it without end.
    size_t recordLimit = 20000;

  private:
    struct Channel {
        uint32_t serial = 0;
        bool active = false;
        bool paused = false;
        AudioGroup group = AudioGroup::Sources;
        int loops = 0;
        float rate = 1.0f;
        float left = 0.0f, right = 0.0f;
        double length = 0.0;   // one pass of the clip, seconds
        double elapsed = 0.0;  // clip seconds played since the start
    };
    /// Advances playback to the world's current real time.
    void Sync();
    Channel* Find(Voice voice);
    AudioCall& Record(AudioCall::Kind kind, int channel);
    /// The device's own copy of a clip name, made the first time the name is played: in a store
    /// sized at construction while it has room, so that a round's first sounds allocate nothing.
    std::string_view KeepName(const std::string& name);

    std::vector<Channel> channels;
    std::vector<AudioCall> calls;
    std::vector<std::string_view> clipNames;  // into nameStore or overflowNames
    std::vector<char> nameStore;              // never grows: the views stay valid
    size_t nameStoreUsed = 0;
    std::deque<std::string> overflowNames;  // a deque keeps every name in place as it grows
    bool groupPaused[kAudioGroupCount] = {};
    float masterVolume = 1.0f;
    double lastTime = 0.0;
};

}  // namespace eng
