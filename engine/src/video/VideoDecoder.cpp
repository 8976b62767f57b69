#include "VideoDecoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include "engine/HeapTrim.h"
#include "engine/SharedLibrary.h"
#include "engine/video/Mp4Index.h"
#include "engine/video/YuvToRgba.h"

namespace eng {
namespace {

// FFmpeg is loaded with the first video rather than with the program: its libraries and the codecs
// they link are more than half of the ones the loader would map and bind before main, and every
// library in the program's scope slows each symbol the GL driver binds when the window opens.
struct FfmpegLibrary {
    decltype(&::av_frame_alloc) av_frame_alloc = nullptr;
    decltype(&::av_frame_free) av_frame_free = nullptr;
    decltype(&::av_frame_unref) av_frame_unref = nullptr;
    decltype(&::av_log_set_level) av_log_set_level = nullptr;
    decltype(&::av_new_packet) av_new_packet = nullptr;
    decltype(&::av_packet_alloc) av_packet_alloc = nullptr;
    decltype(&::av_packet_free) av_packet_free = nullptr;
    decltype(&::av_packet_unref) av_packet_unref = nullptr;
    decltype(&::av_strerror) av_strerror = nullptr;
    decltype(&::avcodec_alloc_context3) avcodec_alloc_context3 = nullptr;
    decltype(&::avcodec_find_decoder) avcodec_find_decoder = nullptr;
    decltype(&::avcodec_flush_buffers) avcodec_flush_buffers = nullptr;
    decltype(&::avcodec_free_context) avcodec_free_context = nullptr;
    decltype(&::avcodec_open2) avcodec_open2 = nullptr;
    decltype(&::avcodec_parameters_to_context) avcodec_parameters_to_context = nullptr;
    decltype(&::avcodec_receive_frame) avcodec_receive_frame = nullptr;
    decltype(&::avcodec_send_packet) avcodec_send_packet = nullptr;
    SharedLibrary library{"FFmpeg",
                          {"libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
                           "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR)}};  // kept loaded
    std::string error;  // why it is not there; empty once loaded

    FfmpegLibrary() {
        library.Bind(av_frame_alloc, "av_frame_alloc");
        library.Bind(av_frame_free, "av_frame_free");
        library.Bind(av_frame_unref, "av_frame_unref");
        library.Bind(av_log_set_level, "av_log_set_level");
        library.Bind(av_new_packet, "av_new_packet");
        library.Bind(av_packet_alloc, "av_packet_alloc");
        library.Bind(av_packet_free, "av_packet_free");
        library.Bind(av_packet_unref, "av_packet_unref");
        library.Bind(av_strerror, "av_strerror");
        library.Bind(avcodec_alloc_context3, "avcodec_alloc_context3");
        library.Bind(avcodec_find_decoder, "avcodec_find_decoder");
        library.Bind(avcodec_flush_buffers, "avcodec_flush_buffers");
        library.Bind(avcodec_free_context, "avcodec_free_context");
        library.Bind(avcodec_open2, "avcodec_open2");
        library.Bind(avcodec_parameters_to_context, "avcodec_parameters_to_context");
        library.Bind(avcodec_receive_frame, "avcodec_receive_frame");
        library.Bind(avcodec_send_packet, "avcodec_send_packet");
        error = library.error();
        // The player logs its own one line on failure; FFmpeg's chatter would only repeat it on stderr.
        if (error.empty()) av_log_set_level(AV_LOG_QUIET);
    }
};

// FFmpeg's container library, loaded only for a file that Mp4Index does not read (WebM, or MP4 of
// another codec): with the network, disc and tracker-music libraries it links it is about a fifth of
// what FFmpeg keeps resident.
struct FormatLibrary {
    decltype(&::av_find_best_stream) av_find_best_stream = nullptr;
    decltype(&::av_find_input_format) av_find_input_format = nullptr;
    decltype(&::av_read_frame) av_read_frame = nullptr;
    decltype(&::av_seek_frame) av_seek_frame = nullptr;
    decltype(&::avformat_close_input) avformat_close_input = nullptr;
    decltype(&::avformat_open_input) avformat_open_input = nullptr;
    SharedLibrary library{"FFmpeg",
                          {"libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR)}};  // kept loaded
    std::string error;  // why it is not there; empty once loaded

    FormatLibrary() {
        library.Bind(av_find_best_stream, "av_find_best_stream");
        library.Bind(av_find_input_format, "av_find_input_format");
        library.Bind(av_read_frame, "av_read_frame");
        library.Bind(av_seek_frame, "av_seek_frame");
        library.Bind(avformat_close_input, "avformat_close_input");
        library.Bind(avformat_open_input, "avformat_open_input");
        error = library.error();
    }
};

// FFmpeg's scaling library, loaded only for a picture that YuvToRgba does not convert: one to be
// scaled down, or of a format other than planar 4:2:0, 4:2:2 or 4:4:4.
struct ScalerLibrary {
    decltype(&::sws_freeContext) sws_freeContext = nullptr;
    decltype(&::sws_getCachedContext) sws_getCachedContext = nullptr;
    decltype(&::sws_scale) sws_scale = nullptr;
    SharedLibrary library{"FFmpeg",
                          {"libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR)}};  // kept loaded
    std::string error;  // why it is not there; empty once loaded

    ScalerLibrary() {
        library.Bind(sws_freeContext, "sws_freeContext");
        library.Bind(sws_getCachedContext, "sws_getCachedContext");
        library.Bind(sws_scale, "sws_scale");
        error = library.error();
    }
};

const FfmpegLibrary& Ffmpeg() {
    static const FfmpegLibrary library;
    return library;
}

const FormatLibrary& Format() {
    static const FormatLibrary library;
    return library;
}

const ScalerLibrary& Scaler() {
    static const ScalerLibrary library;
    return library;
}

// The frame's planes when YuvToRgba converts its format.
bool OwnPlanes(const AVFrame& frame, YuvPlanes& planes) {
    planes.fullRange = frame.color_range == AVCOL_RANGE_JPEG;
    switch (frame.format) {
        case AV_PIX_FMT_YUVJ420P:
            planes.fullRange = true;
            [[fallthrough]];
        case AV_PIX_FMT_YUV420P:
            planes.chromaShiftX = planes.chromaShiftY = 1;
            break;
        case AV_PIX_FMT_YUVJ422P:
            planes.fullRange = true;
            [[fallthrough]];
        case AV_PIX_FMT_YUV422P:
            planes.chromaShiftX = 1;
            planes.chromaShiftY = 0;
            break;
        case AV_PIX_FMT_YUVJ444P:
            planes.fullRange = true;
            [[fallthrough]];
        case AV_PIX_FMT_YUV444P:
            planes.chromaShiftX = planes.chromaShiftY = 0;
            break;
        default:
            return false;
    }
    // Both chroma planes are read with one stride.
    if (frame.linesize[1] != frame.linesize[2]) return false;
    planes.y = frame.data[0];
    planes.cb = frame.data[1];
    planes.cr = frame.data[2];
    planes.yStride = frame.linesize[0];
    planes.cStride = frame.linesize[1];
    return true;
}

double ThreadCpuNow() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Ffmpeg().av_strerror(code, text, sizeof text);
    return text;
}

struct FormatCloser {
    void operator()(AVFormatContext* f) const { Format().avformat_close_input(&f); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { Ffmpeg().avcodec_free_context(&c); }
};
struct FrameCloser {
    void operator()(AVFrame* f) const { Ffmpeg().av_frame_free(&f); }
};
struct PacketCloser {
    void operator()(AVPacket* p) const { Ffmpeg().av_packet_free(&p); }
};

// Reads all n bytes at offset, through interruptions; false when the file has fewer.
bool ReadAt(int fd, uint64_t offset, void* to, size_t n) {
    auto* p = static_cast<uint8_t*>(to);
    while (n > 0) {
        const ssize_t got = pread(fd, p, n, off_t(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        n -= size_t(got);
        offset += uint64_t(got);
    }
    return true;
}

struct FileCloser {
    int fd;
    ~FileCloser() { close(fd); }
};

}  // namespace

// Where the compressed pictures come from, in decoding order: FFmpeg's demuxer or the MP4 index.
class PacketSource {
  public:
    virtual ~PacketSource() = default;
    /// The next picture of the video stream into packet; false at the end or on a read error.
    virtual bool Next(AVPacket* packet) = 0;
    /// Back to the first picture.
    virtual void Rewind() = 0;
};

namespace {

class DemuxerSource final : public PacketSource {
  public:
    DemuxerSource(AVFormatContext* format, int stream) : format(format), stream(stream) {}
    bool Next(AVPacket* packet) override {
        while (Format().av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == stream) return true;
            Ffmpeg().av_packet_unref(packet);
        }
        return false;
    }
    void Rewind() override { Format().av_seek_frame(format, stream, 0, AVSEEK_FLAG_BACKWARD); }

  private:
    AVFormatContext* format;
    int stream;
};

class IndexSource final : public PacketSource {
  public:
    IndexSource(int fd, const Mp4Index& index) : fd(fd), index(index) {}
    bool Next(AVPacket* packet) override {
        if (next >= index.samples.size()) return false;
        const Mp4Index::Sample& s = index.samples[next++];
        if (Ffmpeg().av_new_packet(packet, int(s.size)) < 0) return false;
        if (!ReadAt(fd, s.offset, packet->data, s.size)) {
            Ffmpeg().av_packet_unref(packet);
            return false;
        }
        packet->pts = packet->dts = s.time;
        return true;
    }
    void Rewind() override { next = 0; }

  private:
    int fd;
    const Mp4Index& index;
    size_t next = 0;
};

}  // namespace

const char* VideoDecoder::Container(const uint8_t* head, size_t size) {
    if (!head) return nullptr;
    if (size >= 8 && std::memcmp(head + 4, "ftyp", 4) == 0) return "mov";
    static constexpr uint8_t kEbml[] = {0x1A, 0x45, 0xDF, 0xA3};
    if (size >= 4 && std::memcmp(head, kEbml, 4) == 0) return "matroska";
    return nullptr;
}

VideoDecoder::VideoDecoder(std::string path, int width, int height, bool looping)
    : path(std::move(path)), width(width), height(height), looping(looping) {
    worker = std::thread([this] { Run(); });
}

VideoDecoder::~VideoDecoder() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    space.notify_all();
    worker.join();
}

bool VideoDecoder::Ended() const {
    std::lock_guard lock(mutex);
    return finished && count == 0;
}

void VideoDecoder::Fail(std::string why) {
    errorText = std::move(why);
    failed.store(true, std::memory_order_release);
}

bool VideoDecoder::TakeDue(double clock, std::vector<uint8_t>& pixels, int& w, int& h, double& pts) {
    bool took = false;
    {
        std::lock_guard lock(mutex);
        // Skips frames that are already late, so a slow frame never makes the video lag behind.
        const bool first = std::isinf(clock) && clock < 0;
        while (count > 0 && (first || slots[size_t(head)].pts <= clock)) {
            Slot& s = slots[size_t(head)];
            bool newerDue = !first && count > 1 && slots[size_t((head + 1) % kQueueSize)].pts <= clock;
            if (!newerDue) {
                pixels.swap(s.pixels);
                w = s.width;
                h = s.height;
                pts = s.pts;
                took = true;
            }
            head = (head + 1) % kQueueSize;
            --count;
            if (took) break;
        }
    }
    if (took) space.notify_one();
    return took;
}

bool VideoDecoder::Push(const AVFrame& frame, const YuvPlanes* planes, double pts) {
    int index;
    {
        std::unique_lock lock(mutex);
        space.wait(lock, [&] { return stopping || count < kQueueSize; });
        if (stopping) return false;
        index = (head + count) % kQueueSize;
    }
    // The slot is the worker's until it is counted in: the main thread only reads counted slots.
    Slot& s = slots[size_t(index)];
    s.pixels.resize(size_t(outWidth) * size_t(outHeight) * 4);
    if (planes) {
        YuvToRgba(*planes, outWidth, outHeight, s.pixels.data());
    } else {
        uint8_t* dst[4] = {s.pixels.data(), nullptr, nullptr, nullptr};
        int dstStride[4] = {outWidth * 4, 0, 0, 0};
        Scaler().sws_scale(static_cast<SwsContext*>(scaler), frame.data, frame.linesize, 0, frame.height, dst,
                           dstStride);
    }
    s.pts = pts;
    s.width = outWidth;
    s.height = outHeight;
    {
        std::lock_guard lock(mutex);
        ++count;
    }
    decoded.fetch_add(1, std::memory_order_relaxed);
    cpuSeconds.store(ThreadCpuNow() - cpuStart, std::memory_order_relaxed);
    return true;
}

void VideoDecoder::ChooseOutputSize(int sourceWidth, int sourceHeight) {
    outWidth = width > 0 ? width : sourceWidth;
    outHeight = height > 0 ? height : sourceHeight;
    // A video smaller than the size asked for keeps its own: the renderer stretches it when drawing,
    // where scaling here would only make every queued frame larger.
    if (outWidth >= sourceWidth && outHeight >= sourceHeight) {
        outWidth = sourceWidth;
        outHeight = sourceHeight;
    }
}

void VideoDecoder::Run() {
    cpuStart = ThreadCpuNow();
    Decode();
    if (scaler) Scaler().sws_freeContext(static_cast<SwsContext*>(scaler));
    scaler = nullptr;
    cpuSeconds.store(ThreadCpuNow() - cpuStart, std::memory_order_relaxed);
    bool stopped;
    {
        std::lock_guard lock(mutex);
        finished = true;
        stopped = stopping;
        // Stopped, nobody takes frames any more: the queue goes now, on this thread.
        if (stopped)
            for (Slot& s : slots) std::vector<uint8_t>().swap(s.pixels);
    }
    // The decoder's buffers were this thread's: hand the freed pages back to the system here rather
    // than keep them resident until some later allocation reuses them.
    if (stopped) TrimHeap();
}

void VideoDecoder::Decode() {
    // The libraries load here, on the decoder's own thread, the first time a video plays.
    if (!Ffmpeg().error.empty()) return Fail(Ffmpeg().error);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Fail(std::strerror(errno));
    const FileCloser closer{fd};
    struct stat info {};
    if (fstat(fd, &info) != 0) return Fail(std::strerror(errno));
    const uint64_t fileSize = uint64_t(info.st_size);
    uint8_t head[16] = {};
    const size_t headSize = fileSize < sizeof head ? size_t(fileSize) : sizeof head;
    if (!ReadAt(fd, 0, head, headSize)) return Fail(std::strerror(errno ? errno : EIO));
    // Only the demuxer of the file's own container reads it: no probing through every format FFmpeg
    // knows (which would also page in the code of each of them).
    const char* container = Container(head, headSize);
    if (!container) return Fail("not an MP4 or WebM file");
    if (std::strcmp(container, "mov") == 0) {
        Mp4Index index;
        const auto read = [fd](uint64_t at, void* to, size_t n) { return ReadAt(fd, at, to, n); };
        if (index.Read(read, fileSize) && index.MotionJpeg()) return DecodeIndexed(fd, index);
    }
    DecodeDemuxed(container);
}

void VideoDecoder::DecodeIndexed(int fd, const Mp4Index& index) {
    const AVCodec* codec = Ffmpeg().avcodec_find_decoder(AV_CODEC_ID_MJPEG);
    if (!codec) return Fail("FFmpeg has no Motion JPEG decoder");
    std::unique_ptr<AVCodecContext, CodecCloser> context(Ffmpeg().avcodec_alloc_context3(codec));
    const size_t n = index.samples.size();
    double frameStep = 1.0 / 30.0;
    if (n > 1 && index.samples[n - 1].time > index.samples[0].time)
        frameStep =
            double(index.samples[n - 1].time - index.samples[0].time) / double(n - 1) / index.timescale;
    IndexSource source(fd, index);
    Pictures(context.get(), codec, source, 1.0 / index.timescale, frameStep);
}

void VideoDecoder::DecodeDemuxed(const char* container) {
    if (!Format().error.empty()) return Fail(Format().error);
    AVFormatContext* rawFormat = nullptr;
    if (int rc = Format().avformat_open_input(&rawFormat, path.c_str(),
                                              Format().av_find_input_format(container), nullptr);
        rc < 0)
        return Fail(AvError(rc));
    std::unique_ptr<AVFormatContext, FormatCloser> format(rawFormat);
    // The containers name the codec in their headers and the picture size comes with the first
    // picture: no trial decoding (avformat_find_stream_info would open a second decoder for it).
    const AVCodec* codec = nullptr;
    int stream = Format().av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) return Fail("no video stream");
    AVStream* video = format->streams[stream];
    std::unique_ptr<AVCodecContext, CodecCloser> context(Ffmpeg().avcodec_alloc_context3(codec));
    Ffmpeg().avcodec_parameters_to_context(context.get(), video->codecpar);
    double frameStep = 1.0 / 30.0;
    if (video->avg_frame_rate.num > 0 && video->avg_frame_rate.den > 0)
        frameStep = 1.0 / av_q2d(video->avg_frame_rate);
    DemuxerSource source(format.get(), stream);
    Pictures(context.get(), codec, source, av_q2d(video->time_base), frameStep);
}

void VideoDecoder::Pictures(AVCodecContext* context, const AVCodec* codec, PacketSource& source,
                            double timeBase, double frameStep) {
    // One thread: an ad panel must not take the cores the game's rasteriser runs on.
    context->thread_count = 1;
    if (int rc = Ffmpeg().avcodec_open2(context, codec, nullptr); rc < 0) return Fail(AvError(rc));
    std::unique_ptr<AVFrame, FrameCloser> frame(Ffmpeg().av_frame_alloc());
    std::unique_ptr<AVPacket, PacketCloser> packet(Ffmpeg().av_packet_alloc());
    double loopOffset = 0, lastPts = 0;
    bool draining = false;
    uint64_t shownThisPass = 0;
    for (;;) {
        {
            std::lock_guard lock(mutex);
            if (stopping) break;
        }
        if (!draining) {
            if (source.Next(packet.get())) {
                Ffmpeg().avcodec_send_packet(context, packet.get());
                Ffmpeg().av_packet_unref(packet.get());
            } else {
                draining = true;
                Ffmpeg().avcodec_send_packet(context, nullptr);  // flush: the frames the decoder still holds
            }
        }
        bool gotAny = false;
        for (;;) {
            int rc = Ffmpeg().avcodec_receive_frame(context, frame.get());
            if (rc == AVERROR(EAGAIN)) break;
            if (rc == AVERROR_EOF) break;
            if (rc < 0) return Fail(AvError(rc));
            if (frame->width <= 0 || frame->height <= 0) return Fail("video without a size");
            // The output size comes from the first picture (an MPEG-4 Visual stream states it only
            // there); a later picture of another size or format gets a converter of its own.
            if (outWidth == 0) ChooseOutputSize(frame->width, frame->height);
            YuvPlanes planes;
            const bool own =
                frame->width == outWidth && frame->height == outHeight && OwnPlanes(*frame, planes);
            if (!own) {
                if (!Scaler().error.empty()) return Fail(Scaler().error);
                scaler = Scaler().sws_getCachedContext(static_cast<SwsContext*>(scaler), frame->width,
                                                       frame->height, AVPixelFormat(frame->format), outWidth,
                                                       outHeight, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr,
                                                       nullptr, nullptr);
                if (!scaler) return Fail("cannot convert the picture format");
            }
            int64_t stamp = frame->best_effort_timestamp;
            double pts =
                stamp == AV_NOPTS_VALUE ? lastPts - loopOffset + frameStep : double(stamp) * timeBase;
            lastPts = loopOffset + pts;
            gotAny = true;
            ++shownThisPass;
            bool pushed = Push(*frame, own ? &planes : nullptr, lastPts);
            Ffmpeg().av_frame_unref(frame.get());
            if (!pushed) break;
        }
        if (draining && !gotAny) {
            if (shownThisPass == 0) return Fail("no picture in the video");
            if (!looping) break;
            // Starts over; the clock keeps running, so the next pass follows the last frame.
            loopOffset = lastPts + frameStep;
            shownThisPass = 0;
            source.Rewind();
            Ffmpeg().avcodec_flush_buffers(context);
            draining = false;
        }
    }
}

}  // namespace eng
