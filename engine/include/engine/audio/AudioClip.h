#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"

namespace eng {

/// A decoded sound: 16-bit samples, interleaved by channel, at the file's own rate.
class AudioClip : public Asset {
  public:
    /// Samples per second of `data`.
    int frequency = 0;
    /// Interleaved channels of `data` (1 mono, 2 stereo).
    int channels = 0;
    /// Interleaved signed 16-bit samples.
    std::vector<int16_t> data;

    /// Sample frames (one sample of every channel).
    int samples() const { return channels > 0 ? int(data.size() / size_t(channels)) : 0; }
    /// Length in seconds.
    float length() const { return frequency > 0 ? float(samples()) / float(frequency) : 0.0f; }
    /// Name for logs and the null device's record: the content path, or the name given in code.
    const std::string& name() const { return path.empty() ? label : path; }

    /// A clip made from samples in code (tests, generated sounds); `label` names it until it gets a path.
    static std::shared_ptr<AudioClip> Create(std::string label, std::vector<int16_t> samples, int channels,
                                             int frequency);
    /// Decodes WAV or Ogg Vorbis bytes; null with the reason in error when they are neither.
    static std::shared_ptr<AudioClip> Decode(const uint8_t* bytes, size_t size, const std::string& label,
                                             std::string& error);
    /// Asset loader: reads and decodes a file; logs and returns null when it cannot.
    static std::shared_ptr<AudioClip> LoadAsset(const std::string& fullPath, std::string& error);

    /// Engine use: the sound device's converted copy of the samples and the device opening it belongs to.
    mutable std::shared_ptr<void> deviceBuffer;
    mutable uint32_t deviceBufferOwner = 0;

  private:
    std::string label;
};

}  // namespace eng
