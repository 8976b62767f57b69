#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

/// Where each picture of an ISO media (MP4) file's first video track lies and when it shows, read
/// from the track's sample tables. The video player reads Motion JPEG files through it and hands the
/// pictures to the decoder itself, so FFmpeg's container library, with the network and disc libraries
/// it links, is loaded only for a file this index does not read. Every count, size and offset is
/// checked against the file and the limits below: the bytes come from the network.
class Mp4Index {
  public:
    /// Reads `size` bytes at `offset` of the file into `to`; false when it cannot.
    using Reader = std::function<bool(uint64_t offset, void* to, size_t size)>;
    /// One picture: its bytes in the file and its time in timescale units.
    struct Sample {
        uint64_t offset = 0;
        uint32_t size = 0;
        int64_t time = 0;
    };
    /// The movie box read whole, at most.
    static constexpr size_t kMaxMovieBytes = 8u << 20;
    /// Pictures in a track, at most (over an hour at 30 a second).
    static constexpr size_t kMaxSamples = 1u << 17;
    /// Bytes of one picture, at most.
    static constexpr uint32_t kMaxSampleBytes = 16u << 20;

    /// Reads the index of a file of fileSize bytes. False, with the reason in why(), for a file
    /// without a movie box or a video track, or with tables that contradict themselves or the file.
    bool Read(const Reader& read, uint64_t fileSize);
    /// Why Read failed.
    const std::string& why() const { return reason; }
    /// The pictures are JPEG images (a "jpeg" or "mjpa" sample entry, or "mp4v" whose decoder
    /// configuration names JPEG).
    bool MotionJpeg() const;

    /// The sample entry's four-character code.
    std::string format;
    /// The MPEG-4 object type of an "esds" box in the sample entry; 0 without one.
    int objectType = 0;
    /// Units of Sample::time in a second.
    uint32_t timescale = 0;
    /// The picture size the sample entry states.
    int width = 0;
    /// See width.
    int height = 0;
    /// The pictures in decoding order.
    std::vector<Sample> samples;

  private:
    bool Fail(std::string why);

    std::string reason;
};

}  // namespace eng
