#pragma once
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct AVCodec;
struct AVCodecContext;
struct AVFrame;

namespace eng {

class Mp4Index;
class PacketSource;
struct YuvPlanes;

/// Decodes one video file on its own thread into a small ring of RGBA frames, looping when asked.
/// The main thread takes frames with TakeDue; nothing else is shared.
class VideoDecoder {
  public:
    /// Frames decoded ahead at most.
    static constexpr int kQueueSize = 2;

    /// The FFmpeg demuxer for the container the bytes start with, ISO media ("mov": MP4) or Matroska
    /// ("matroska": WebM); null for anything else.
    static const char* Container(const uint8_t* head, size_t size);
    /// Starts decoding; width/height 0 keep the video's own size, and so does a video smaller than
    /// the size asked for.
    VideoDecoder(std::string path, int width, int height, bool looping);
    /// Stops and joins the thread.
    ~VideoDecoder();

    /// Swaps the newest frame due at `clock` (seconds) into pixels and returns true; drops older due
    /// frames. A clock of minus infinity takes the first frame queued, whatever its time. Returns false when
    /// none is due. The swapped-out buffer becomes the slot's next storage.
    bool TakeDue(double clock, std::vector<uint8_t>& pixels, int& width, int& height, double& pts);
    /// The file could not be opened or decoded; the reason is in error().
    bool Failed() const { return failed.load(std::memory_order_acquire); }
    /// Why it failed (read after Failed()).
    const std::string& error() const { return errorText; }
    /// The whole video was shown and it does not loop.
    bool Ended() const;
    /// CPU seconds the decode thread used so far.
    double ThreadCpuSeconds() const { return cpuSeconds.load(std::memory_order_relaxed); }
    /// Frames decoded so far.
    uint64_t FramesDecoded() const { return decoded.load(std::memory_order_relaxed); }

  private:
    struct Slot {
        std::vector<uint8_t> pixels;
        double pts = 0;
        int width = 0, height = 0;
    };
    void Run();
    void Decode();
    void DecodeIndexed(int fd, const Mp4Index& index);
    void DecodeDemuxed(const char* container);
    void Pictures(AVCodecContext* context, const AVCodec* codec, PacketSource& source, double timeBase,
                  double frameStep);
    bool Push(const AVFrame& frame, const YuvPlanes* planes, double pts);
    void Fail(std::string why);
    void ChooseOutputSize(int sourceWidth, int sourceHeight);

    std::string path;
    int width, height;
    bool looping;
    std::array<Slot, kQueueSize> slots;
    int head = 0, count = 0;
    bool stopping = false, finished = false;
    mutable std::mutex mutex;
    std::condition_variable space;
    std::atomic<bool> failed{false};
    std::string errorText;
    std::atomic<double> cpuSeconds{0};
    std::atomic<uint64_t> decoded{0};
    // Set by Decode at the first picture, used by Push (the worker's own).
    void* scaler = nullptr;
    int outWidth = 0, outHeight = 0;
    double cpuStart = 0;
    std::thread worker;
};

}  // namespace eng
