#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>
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
    /// Loads SDL_mixer (with its decoders, a few milliseconds of the dynamic loader's time), which the
    /// first opening does otherwise. Safe on any thread, at any time: start-up does it on a thread of
    /// its own.
    static void LoadLibrary();
    /// The audio drivers SDL is to try when nobody chose one (SDL_AUDIODRIVER): where no sound card can
    /// play (no playback device in `soundDevices`, Linux's /dev/snd), the sound servers and then the
    /// dummy driver, because SDL's ALSA driver starts up without a card, fails only when the device
    /// opens and then takes 100 ms to shut down. Empty for SDL's own order.
    static std::string DriverOrder(const std::string& soundDevices = "/dev/snd");
    ~MixerAudioDevice() override;

    /// Opens the device on a thread of its own while start-up goes on: where no sound device answers,
    /// SDL takes about 100 ms to give the driver up (it waits for the driver's device watcher to stop).
    /// Start it while SDL video is held (see VideoSubsystem) and make no other SDL_InitSubSystem or
    /// SDL_QuitSubSystem call until Take has returned: SDL's subsystem bookkeeping is not thread-safe.
    class BackgroundOpen {
      public:
        explicit BackgroundOpen(int channelCount = 32);
        /// Waits for the thread; a device it opened that was never taken is closed.
        ~BackgroundOpen();
        BackgroundOpen(const BackgroundOpen&) = delete;
        BackgroundOpen& operator=(const BackgroundOpen&) = delete;

        /// Waits for the thread and finishes the opening on the calling thread, which is where the
        /// fallback to the dummy driver runs (it sets an SDL hint, and hints are not thread-safe
        /// either) and the log lines are written. What Open would return; null on later calls.
        std::unique_ptr<MixerAudioDevice> Take();
        /// True once Take would not wait (the thread has finished, or there was none).
        bool Ready() const { return !started || finished.load(std::memory_order_acquire); }

      private:
        int channelCount;
        bool started = false;  // false when a mixer was open already
        bool taken = false;
        bool opened = false;  // written by the thread, read once it is joined
        std::atomic<bool> finished{false};
        std::string why;
        std::thread thread;
    };

    /// A device that stands in for the mixer while a BackgroundOpen runs: the first call that needs
    /// the device takes it (waiting for the opening if it is still going) and everything is passed
    /// on from then on, to the mixer or, when none could open, to a null device. Until that first
    /// call nothing waits, so start-up can go on past the point where sound is installed. The rules
    /// of BackgroundOpen hold until then, and the calls must come from the thread that made it.
    static std::unique_ptr<AudioDevice> OpenInBackground(int channelCount = 32);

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
    MixerAudioDevice(int channelCount, int frequency, uint16_t format, int outputChannels,
                     std::string driver);
    /// The rest of an opening once the sound device was tried (`opened`, or the reason it failed): the
    /// fallback to the dummy driver, the device object and the log lines.
    static std::unique_ptr<MixerAudioDevice> Finish(int channelCount, bool opened, std::string why);
    /// The clip's samples in the device format, converted once per device opening.
    void* Prepare(const AudioClip& clip);
    /// The clip's samples converted by SDL into bytes; false (logged) when SDL cannot.
    bool Convert(const AudioClip& clip, std::vector<uint8_t>& bytes) const;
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
