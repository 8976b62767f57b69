#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace eng {

class AudioClip;

/// The low-latency pool for short sounds, one per process: clips are loaded once and played by id
/// as streams on the current audio device, at most `maxStreams` at a time. Ids are never 0; 0 means
/// a failed load or play, and every failure is logged.
class SoundPool {
  public:
    /// Makes the pool (releasing an earlier one) for at most maxStreams streams playing together.
    static void Make(int maxStreams);
    /// Whether Make ran and Release did not follow.
    static bool IsMade() { return made; }
    /// Loads a sound by its path under the content folder; its sound id, or 0.
    static int Load(const std::string& contentPath);
    /// Starts a sound: volumes 0..1 (a negative right volume means the same as left), a priority that
    /// decides which stream gives way when all are taken, loop as extra repeats (-1 forever) and a
    /// playback rate (back ends may ignore it). Returns the stream id, or 0 when nothing started.
    static int Play(int soundId, float leftVolume, float rightVolume = -1.0f, int priority = 1, int loop = 0,
                    float rate = 1.0f);
    /// Stops a stream; ids of ended streams are ignored.
    static void Stop(int streamId);
    /// Changes a stream's volumes (a negative right volume means the same as left).
    static void SetVolume(int streamId, float leftVolume, float rightVolume = -1.0f);
    /// Pauses every stream of the pool; streams started meanwhile wait for ResumeAll as well.
    static void PauseAll();
    static void ResumeAll();
    /// Stops every stream and forgets the loaded sounds.
    static void Release();
    /// Whether a stream still plays (paused streams count).
    static bool IsPlaying(int streamId);

  private:
    struct Stream {
        int id = 0;
        int priority = 0;
        uint64_t started = 0;
        Voice voice;
    };
    static Stream* FindStream(int streamId);

    static bool made;
    static bool paused;
    static int nextStreamId;
    static uint64_t playCount;
    static std::vector<std::shared_ptr<AudioClip>> sounds;
    static std::vector<Stream> streams;
};

}  // namespace eng
