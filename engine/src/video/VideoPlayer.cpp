#include "engine/video/VideoPlayer.h"

#include <limits>
#include <vector>

#include "VideoDecoder.h"
#include "engine/Asset.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/RawImage.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(VideoPlayer)

namespace {

std::string ResolvePath(const std::string& url) {
    if (url.empty() || url[0] == '/') return url;
    return Assets::FullPath(url);
}

}  // namespace

VideoPlayer::VideoPlayer() : target(std::make_shared<Texture>()) {}

VideoPlayer::~VideoPlayer() = default;

bool VideoPlayer::LooksLikeVideo(const uint8_t* data, size_t size) {
    return VideoDecoder::Container(data, size) != nullptr;
}

void VideoPlayer::Prepare() {
    if (decoder && openedUrl == url) return;
    decoder.reset();
    prepared = false;
    hasFailed = false;
    clock = 0;
    shownTime = -1;
    openedUrl = url;
    if (url.empty()) return;
    decoder = std::make_unique<VideoDecoder>(ResolvePath(url), width, height, isLooping);
    ShowInTarget();
}

void VideoPlayer::Play() {
    if (url.empty()) return;
    Prepare();
    playing = true;
}

void VideoPlayer::Pause() {
    playing = false;
}

double VideoPlayer::decodeCpuSeconds() const {
    return decoder ? decoder->ThreadCpuSeconds() : 0.0;
}

uint64_t VideoPlayer::framesDecoded() const {
    return decoder ? decoder->FramesDecoded() : 0;
}

void VideoPlayer::Stop() {
    decoder.reset();
    // Nothing shows a stopped player's picture again (the next play starts hidden until prepared), so
    // its frame is let go instead of held for as long as the panel exists.
    std::vector<uint8_t>().swap(target->pixels);
    target->width = target->height = 0;
    ++target->version;
    openedUrl.clear();
    prepared = false;
    playing = false;
    clock = 0;
    shownTime = -1;
}

void VideoPlayer::ShowInTarget() {
    if (RawImage* image = targetImage.Get()) image->texture = target;
}

void VideoPlayer::OnEnable() {
    if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::OnDestroy() {
    Stop();
}

void VideoPlayer::LateUpdate() {
    if (!decoder) return;
    if (playing && !url.empty() && url != openedUrl) Play();  // the source changed under a running player
    if (decoder->Failed()) {
        if (!hasFailed) Log::Warning("VideoPlayer: cannot play " + openedUrl + ": " + decoder->error());
        hasFailed = true;
        decoder.reset();
        playing = false;
        return;
    }
    // The first picture comes in before the clock runs, so a prepared player always shows something.
    if (playing && prepared) clock += double(Time::unscaledDeltaTime()) * double(playbackSpeed);
    int w = 0, h = 0;
    double pts = 0;
    if (!decoder->TakeDue(prepared ? clock : -std::numeric_limits<double>::infinity(), target->pixels, w, h,
                          pts))
        return;
    target->width = w;
    target->height = h;
    ++target->version;
    if (!prepared) clock = pts;
    prepared = true;
    shownTime = pts;
    ++shownCount;
    ShowInTarget();
}

}  // namespace eng
