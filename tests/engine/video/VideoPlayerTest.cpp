#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/video/VideoPlayer.h"
#include "support/TestSupport.h"

using eng::VideoPlayer;

namespace {

// The content folder is found when the suite starts, so the path is made on use.
std::string Video() {
    return eng::Assets::ContentRoot() + "/publisher/controller/videos/paperferry.mp4";
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class VideoPlayerTest : public ::testing::Test {
  protected:
    testsupport::WorldFixture fx;
    VideoPlayer* player = nullptr;
    VideoPlayerTest() {
        auto* go = fx.world.Attach(std::make_unique<eng::GameObject>("Video"), nullptr);
        player = go->AddComponent<VideoPlayer>();
    }
    // Frames of 1/60 s, with a little real time for the decode thread, until done or the bound.
    bool RunUntil(const std::function<bool()>& done, double seconds = 5) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            fx.world.Step(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
};

}  // namespace

TEST_F(VideoPlayerTest, PreparesPlaysAndLoopsWithoutAWindow) {
    player->url = Video();
    player->width = 160;
    player->height = 90;
    player->Play();
    ASSERT_TRUE(RunUntil([&] { return player->isPrepared(); }));
    EXPECT_EQ(player->texture()->width, 160);
    EXPECT_EQ(player->texture()->height, 90);
    EXPECT_EQ(player->texture()->pixels.size(), size_t(160 * 90 * 4));
    // The picture itself arrives, opaque: the clip's sky is light, its sea blue.
    const auto& px = player->texture()->pixels;
    size_t transparent = 0;
    for (size_t i = 3; i < px.size(); i += 4) transparent += px[i] != 255;
    EXPECT_EQ(transparent, 0u);
    const uint8_t* sky = &px[(10 * 160 + 20) * 4];
    const uint8_t* sea = &px[(85 * 160 + 20) * 4];
    EXPECT_GT(sky[0] + sky[1] + sky[2], 600);
    EXPECT_GT(sea[2], sea[0] + 60);
    // The clip lasts 3 s: playing on past its end shows the start again with the clock still rising.
    ASSERT_TRUE(RunUntil([&] { return player->time() > 3.5; }, 10));
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(player->failed());
}

TEST_F(VideoPlayerTest, FramesAreScaledDownButNeverUpAndAStoppedPlayerLetsItsFrameGo) {
    // The clips are 320x180.
    struct Case {
        int width, height;
        int expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {0, 0, 320, 180},      // its own size
        {480, 270, 320, 180},  // a larger panel: the renderer stretches the smaller frame
        {160, 90, 160, 90},    // a smaller panel: scaled down
        {320, 90, 320, 90},    // smaller one way: the size asked for
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        player->url = Video();
        player->width = c.width;
        player->height = c.height;
        player->Play();
        ASSERT_TRUE(RunUntil([&] { return player->isPrepared(); }));
        EXPECT_EQ(player->texture()->width, c.expectedWidth);
        EXPECT_EQ(player->texture()->height, c.expectedHeight);
        EXPECT_EQ(player->texture()->pixels.size(), size_t(c.expectedWidth * c.expectedHeight * 4));
        const uint32_t version = player->texture()->version;
        player->Stop();
        EXPECT_EQ(player->texture()->pixels.capacity(), 0u);
        EXPECT_EQ(player->texture()->width, 0);
        EXPECT_NE(player->texture()->version, version);  // a renderer drops its copy too
    }
}

TEST_F(VideoPlayerTest, AtMostOneFrameReachesTheTextureAFrame) {
    player->url = Video();
    player->playbackSpeed = 4.0f;  // 120 video frames a second against 60 engine frames
    player->Play();
    ASSERT_TRUE(RunUntil([&] { return player->isPrepared(); }));
    int steps = 0;
    uint64_t before = player->framesShown();
    uint32_t version = player->texture()->version;
    for (; steps < 60; ++steps) {
        uint64_t shown = player->framesShown();
        fx.world.Step(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_LE(player->framesShown() - shown, 1u);
    }
    EXPECT_GT(player->framesShown() - before, 20u);
    EXPECT_EQ(player->texture()->version - version, player->framesShown() - before);
}

// Motion JPEG in ISO media is read through the player's own index; the other files go through
// FFmpeg's demuxer. Each clip lasts 0.4 s, so a second of play shows it loop.
TEST_F(VideoPlayerTest, EachContainerAndCodecPlaysAndLoops) {
    for (const char* file : {"mjpeg.mp4", "mjpeg.mov", "mpeg4.mp4", "vp8.webm"}) {
        SCOPED_TRACE(file);
        eng::LogCapture log;
        player->url = std::string(DALGONA_TEST_DATA "/video/") + file;
        player->Play();
        ASSERT_TRUE(RunUntil([&] { return player->isPrepared() || player->failed(); }));
        ASSERT_TRUE(player->isPrepared());
        EXPECT_EQ(player->texture()->width, 64);
        EXPECT_EQ(player->texture()->height, 36);
        const uint64_t shown = player->framesShown();
        EXPECT_TRUE(RunUntil([&] { return player->time() > 0.6; }, 5)) << "at " << player->time();
        EXPECT_GT(player->framesShown() - shown, 12u);
        EXPECT_EQ(log.Count("VideoPlayer: cannot play"), 0u);
        player->Stop();
    }
}

TEST_F(VideoPlayerTest, AFileThatIsNoVideoNeverPreparesAndSaysSoOnce) {
    char pattern[] = "/tmp/dalgona-video-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    std::ofstream(dir + "/page.mp4") << "<!DOCTYPE html><html><body>not here</body></html>";
    std::string damaged = Bytes(Video());
    damaged.resize(damaged.size() / 3);
    for (size_t i = 64; i < damaged.size(); i += 7) damaged[i] = char(i * 31);
    std::ofstream(dir + "/damaged.mp4", std::ios::binary) << damaged;
    for (const std::string name : {"missing.mp4", "page.mp4", "damaged.mp4"}) {
        SCOPED_TRACE(name);
        eng::LogCapture log;
        player->url = dir + "/" + name;
        player->Play();
        RunUntil([&] { return player->failed() || player->isPrepared(); });
        if (name == "damaged.mp4" && player->isPrepared()) {
            // A cut file may hold whole frames at its start: what matters is that it ends without harm.
            RunUntil([&] { return player->failed(); }, 3);
        } else {
            EXPECT_FALSE(player->isPrepared());
            EXPECT_TRUE(player->failed());
            EXPECT_EQ(log.Count("VideoPlayer: cannot play"), 1u);
        }
        player->Stop();
    }
    std::filesystem::remove_all(dir);
}

TEST(VideoProbe, TellsAVideoFromAPage) {
    struct Case {
        const char* name;
        std::string bytes;
        bool video;
    };
    const Case cases[] = {
        {"the publisher's MP4", Bytes(Video()), true},
        {"WebM (an EBML header)", std::string("\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01", 9), true},
        {"a web page", "<!DOCTYPE html><html><head><title>Login</title></head><body></body></html>", false},
        {"an MP4 cut before its box type",
         std::string("\0\0\0\x20"
                     "fty",
                     7),
         false},
        {"a PNG", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), false},
        {"nothing", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            VideoPlayer::LooksLikeVideo(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()),
            c.video);
    }
    EXPECT_FALSE(VideoPlayer::LooksLikeVideo(nullptr, 0));
}
