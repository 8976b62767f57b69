#pragma once
#include <cstdint>

namespace eng {

class AudioClip;

/// Who started a voice: pausing one group leaves the other playing.
enum class AudioGroup : uint8_t {
    Sources,  ///< audio sources (their one-shots included); paused by AudioListener
    Pool,     ///< the low-latency sound pool
};
constexpr int kAudioGroupCount = 2;

/// One started playback: the channel it runs on and that channel's play count at the start, so a
/// voice that ended and whose channel was reused reads as stopped instead of steering the new sound.
struct Voice {
    int channel = -1;
    uint32_t serial = 0;
    bool valid() const { return channel >= 0; }
    bool operator==(const Voice&) const = default;
};

/// What to start: volumes 0..1 per side, loops as extra repeats (0 plays once, -1 forever), rate as
/// playback speed (back ends may ignore it).
struct PlayRequest {
    float left = 1.0f;
    float right = 1.0f;
    int loops = 0;
    float rate = 1.0f;
    AudioGroup group = AudioGroup::Sources;
};

/// A sound back end with a fixed set of mixing channels. Operations on a voice that has ended are
/// ignored; nothing here blocks or allocates once clips are prepared.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    /// Back-end name for logs ("null", "mixer (pulseaudio)").
    virtual const char* Name() const = 0;
    /// False when nothing can be heard (null device, SDL's dummy driver).
    virtual bool Audible() const = 0;
    /// Number of mixing channels; at most this many voices play at once.
    virtual int ChannelCount() const = 0;

    /// Starts a clip on a free channel; an invalid voice when the clip is empty or every channel is busy.
    virtual Voice Play(const AudioClip& clip, const PlayRequest& request) = 0;
    /// Stops a voice at once.
    virtual void Stop(Voice voice) = 0;
    /// Changes a playing voice's volumes.
    virtual void SetVolume(Voice voice, float left, float right) = 0;
    /// Pauses or resumes one voice.
    virtual void Pause(Voice voice) = 0;
    virtual void Resume(Voice voice) = 0;
    /// Pauses or resumes every voice of a group; a voice paused on its own stays paused on resume.
    virtual void PauseAll(AudioGroup group) = 0;
    virtual void ResumeAll(AudioGroup group) = 0;
    /// Scales every voice (the listener's volume), 0..1.
    virtual void SetMasterVolume(float volume) = 0;

    /// Started and neither ended nor stopped; a paused voice still counts.
    virtual bool IsActive(Voice voice) = 0;
    /// Paused on its own or with its group.
    virtual bool IsPaused(Voice voice) = 0;
    /// Seconds into the clip (wraps when looping); 0 for voices that are not active.
    virtual float Position(Voice voice) = 0;

  protected:
    /// A serial no device has handed out yet: voices of a replaced device never match a new one's.
    static uint32_t NextSerial() {
        static uint32_t counter = 0;
        return ++counter;
    }
};

}  // namespace eng
