#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Reflection.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"

namespace eng {

class VideoDecoder;

/// Plays a video file into a texture that a raw image shows. A worker thread decodes ahead into a
/// small queue of frames; the main thread copies at most one frame a frame into the texture, so the
/// renderer uploads at most one. Sound is never decoded (the players of this engine are muted).
/// Frames are never scaled up: a video smaller than width x height keeps its own size. A missing,
/// damaged or non-video file never prepares and logs one line.
class VideoPlayer : public Behaviour {
    DALGONA_COMPONENT(VideoPlayer, Behaviour)
  public:
    /// Path of the video file (absolute, or under the content folder).
    std::string url;
    /// Video seconds per real second.
    float playbackSpeed = 1.0f;
    /// Starts again from the beginning at the end.
    bool isLooping = true;
    /// Prepares and plays on every enable.
    bool playOnAwake = false;
    /// Size frames are scaled down to; 0 keeps the video's own.
    int width = 0;
    /// See width.
    int height = 0;
    /// The raw image that shows the texture (may be none).
    Ref<RawImage> targetImage;

    static void Describe(Fields<VideoPlayer>& f) {
        f.Field("url", &VideoPlayer::url)
            .Field("playbackSpeed", &VideoPlayer::playbackSpeed)
            .Field("isLooping", &VideoPlayer::isLooping)
            .Field("playOnAwake", &VideoPlayer::playOnAwake)
            .Field("width", &VideoPlayer::width)
            .Field("height", &VideoPlayer::height)
            .Field("targetImage", &VideoPlayer::targetImage);
    }

    VideoPlayer();
    ~VideoPlayer() override;

    /// Opens url on the worker and decodes the first frame; isPrepared turns true once it shows.
    void Prepare();
    /// Prepares if needed and runs the clock.
    void Play();
    /// Holds the clock.
    void Pause();
    /// Ends decoding and forgets the file; the texture is emptied (its memory freed).
    void Stop();
    /// The first frame is decoded and in the texture.
    bool isPrepared() const { return prepared; }
    /// The clock runs.
    bool isPlaying() const { return playing; }
    /// The file could not be played (logged once).
    bool failed() const { return hasFailed; }
    /// Seconds into the video of the picture shown.
    double time() const { return shownTime; }
    /// Frames copied into the texture so far.
    uint64_t framesShown() const { return shownCount; }
    /// CPU seconds the current decode thread has used (0 without one).
    double decodeCpuSeconds() const;
    /// Frames the current decode thread has decoded.
    uint64_t framesDecoded() const;
    /// The texture frames go to.
    const std::shared_ptr<Texture>& texture() const { return target; }

    /// True when the bytes start like a container the player reads (MP4 or WebM), not text or HTML.
    static bool LooksLikeVideo(const uint8_t* data, size_t size);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

  private:
    void ShowInTarget();

    std::unique_ptr<VideoDecoder> decoder;
    std::shared_ptr<Texture> target;
    std::string openedUrl;
    double clock = 0;
    double shownTime = -1;
    uint64_t shownCount = 0;
    bool prepared = false, playing = false, hasFailed = false;
};

}  // namespace eng
