#pragma once
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace eng {

class NullAudioDevice;

/// The process's current sound back end and the listener-wide settings applied to it.
class Audio {
  public:
    /// The current device; a recording null device until another is installed.
    static AudioDevice& Device();
    /// Installs a device (null installs a fresh null device) and applies the master volume and pause to
    /// it. Voices of the previous device end with it.
    static AudioDevice& UseDevice(std::unique_ptr<AudioDevice> device);
    /// Installs a fresh null device and returns it, for headless runs and tests.
    static NullAudioDevice& UseNullDevice(int channelCount = 32);

    /// Listener volume over all sound (sources and the sound pool), 0..1.
    static float MasterVolume() { return masterVolume; }
    static void SetMasterVolume(float volume);
    /// Pauses every voice of the audio sources (the sound pool has its own pause).
    static bool SourcesPaused() { return sourcesPaused; }
    static void SetSourcesPaused(bool paused);

  private:
    static float masterVolume;
    static bool sourcesPaused;
};

}  // namespace eng
