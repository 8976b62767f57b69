/*
 * Checks the sound pool against a recording device, so that both stream states and the calls
 * reaching the device can be inspected. PoolFixture writes two sounds, makes the pool and loads
 * them, in that order, since loading fails without a pool. Tests then play streams and advance
 * time by frames of 1/60 s, which makes the end of a sound exact and repeatable.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/SoundPool.h"

using namespace eng;
using Kind = AudioCall::Kind;

namespace {

// A pool of two streams with a 0.5 s sound and a 0.1 s sound on disk.
struct PoolFixture : audiotest::AudioFixture {
    int longSound = 0, shortSound = 0;
    PoolFixture() {
        std::filesystem::create_directories(folder / "sounds");
        // 22050 frames at 44100 Hz last 0.5 s and 4410 frames last 0.1 s; the frame counts in the
        // tests depend on these lengths.
        audiotest::WriteWav(File("sounds/long.wav"), 22050, 1, 44100, 16);
        audiotest::WriteWav(File("sounds/short.wav"), 4410, 1, 44100, 16);
        SoundPool::Make(2);
        longSound = SoundPool::Load("sounds/long.wav");
        shortSound = SoundPool::Load("sounds/short.wav");
    }
    // This body runs before the base fixture is torn down, so the device still exists while the
    // pool stops its streams.
    ~PoolFixture() { SoundPool::Release(); }
};

TEST(SoundPool, PlaysALoadedSoundOnceWithItsVolumes) {
    PoolFixture f;
    ASSERT_NE(f.longSound, 0);
    ASSERT_NE(f.shortSound, f.longSound);
    // After the sound come left volume, right volume, priority, loop count and rate.
    const int stream = SoundPool::Play(f.shortSound, 0.6f, -1.0f, 1, 0, 1.0f);
    ASSERT_NE(stream, 0);
    const AudioCall& play = *f.device.Last(Kind::Play);
    EXPECT_EQ(play.clip, "sounds/short.wav");
    EXPECT_FLOAT_EQ(play.left, 0.6f);
    EXPECT_FLOAT_EQ(play.right, 0.6f);  // -1: the same as left
    EXPECT_EQ(play.group, AudioGroup::Pool);
    // Five frames are 0.083 s, still inside the 0.1 s sound; two more make 0.117 s, which is past
    // its end.
    f.Frames(5);
    EXPECT_TRUE(SoundPool::IsPlaying(stream));
    f.Frames(2);
    EXPECT_FALSE(SoundPool::IsPlaying(stream));
}

TEST(SoundPool, LoopCountRepeatsTheSound) {
    PoolFixture f;
    // The loop count gives the extra passes: 1 plays the sound twice, 0.2 s in all, and -1 repeats
    // it without end.
    const int twice = SoundPool::Play(f.shortSound, 1.0f, 1.0f, 1, 1, 1.0f);
    const int forever = SoundPool::Play(f.shortSound, 1.0f, 1.0f, 1, -1, 1.0f);
    f.Frames(9);  // 0.15 s: into the second pass
    EXPECT_TRUE(SoundPool::IsPlaying(twice));
    f.Frames(4);  // 0.217 s: past two passes
    EXPECT_FALSE(SoundPool::IsPlaying(twice));
    f.Seconds(2);
    EXPECT_TRUE(SoundPool::IsPlaying(forever));
}

TEST(SoundPool, StopAndSetVolumeReachTheStream) {
    PoolFixture f;
    const int stream = SoundPool::Play(f.longSound, 0.5f, 0.5f, 1, -1, 1.0f);
    SoundPool::SetVolume(stream, 0.2f, -1.0f);
    const AudioCall& volume = *f.device.Last(Kind::SetVolume);
    EXPECT_FLOAT_EQ(volume.left, 0.2f);
    EXPECT_FLOAT_EQ(volume.right, 0.2f);
    EXPECT_EQ(volume.channel, f.device.Last(Kind::Play)->channel);
    SoundPool::Stop(stream);
    EXPECT_FALSE(SoundPool::IsPlaying(stream));
    EXPECT_EQ(f.device.ActiveCount(), 0);
    SoundPool::Stop(stream);  // an ended stream is ignored
    SoundPool::SetVolume(stream, 1.0f);
    // Only the first Stop may reach the device. By the second one the channel could belong to
    // another stream, so a stale id must not be passed on.
    EXPECT_EQ(f.device.Count(Kind::Stop), 1);
}

TEST(SoundPool, PauseAllHoldsEveryStreamUntilResumeAll) {
    PoolFixture f;
    const int a = SoundPool::Play(f.shortSound, 1.0f);
    const int b = SoundPool::Play(f.longSound, 1.0f);
    SoundPool::PauseAll();
    SoundPool::PauseAll();  // a second pause changes nothing
    // One second is longer than either sound, so both streams survive only if the pause really
    // holds their time.
    f.Seconds(1);
    EXPECT_TRUE(SoundPool::IsPlaying(a));
    EXPECT_TRUE(SoundPool::IsPlaying(b));
    SoundPool::ResumeAll();
    // 0.117 s finishes the short sound and leaves the long one, at 0.5 s, playing. The pause and
    // resume counts of 1 below show that the repeated PauseAll did not reach the device.
    f.Frames(7);
    EXPECT_FALSE(SoundPool::IsPlaying(a));
    EXPECT_TRUE(SoundPool::IsPlaying(b));
    EXPECT_EQ(f.device.Count(Kind::PauseAll), 1);
    EXPECT_EQ(f.device.Count(Kind::ResumeAll), 1);
    EXPECT_EQ(f.device.Last(Kind::PauseAll)->group, AudioGroup::Pool);
}

TEST(SoundPool, WhenAllStreamsAreTakenTheLowestPriorityGivesWay) {
    PoolFixture f;
    const int low = SoundPool::Play(f.longSound, 1.0f, -1.0f, 1);
    const int high = SoundPool::Play(f.longSound, 1.0f, -1.0f, 5);
    const int lower = SoundPool::Play(f.longSound, 1.0f, -1.0f, 0);
    EXPECT_EQ(lower, 0);  // ranks below every playing stream
    // Equal priority is enough to take a stream over: this one ties with low at 1 and replaces it,
    // while high at 5 is kept.
    const int third = SoundPool::Play(f.longSound, 1.0f, -1.0f, 1);
    EXPECT_NE(third, 0);
    EXPECT_FALSE(SoundPool::IsPlaying(low));
    EXPECT_TRUE(SoundPool::IsPlaying(high));
    EXPECT_TRUE(SoundPool::IsPlaying(third));
    EXPECT_EQ(f.device.ActiveCount(), 2);
}

struct BadLoad {
    const char* label;
    const char* path;
};

class SoundPoolBadLoad : public testing::TestWithParam<BadLoad> {};

// The garbage file exists but holds no sound, so that case fails in decoding and not in finding
// the file. Id 0 marks a failed load, and playing it must yield stream 0 as well.
TEST_P(SoundPoolBadLoad, YieldsZeroWithAnErrorLine) {
    PoolFixture f;
    std::ofstream(f.File("sounds/garbage.wav")) << "not a sound";
    LogCapture log;
    EXPECT_EQ(SoundPool::Load(GetParam().path), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SoundPool"));
    EXPECT_EQ(SoundPool::Play(0, 1.0f), 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, SoundPoolBadLoad,
                         testing::Values(BadLoad{"empty", ""}, BadLoad{"missing", "sounds/none.wav"},
                                         BadLoad{"garbage", "sounds/garbage.wav"},
                                         BadLoad{"parent", "sounds/../../secret.wav"},
                                         BadLoad{"absolute", "/etc/passwd"}),
                         [](const testing::TestParamInfo<BadLoad>& i) { return std::string(i.param.label); });

TEST(SoundPool, NothingWorksBeforeMakeOrAfterRelease) {
    PoolFixture f;
    // The fixture's destructor releases again later, so Release has to accept being called without
    // a pool.
    SoundPool::Release();
    LogCapture log;
    EXPECT_EQ(SoundPool::Load("sounds/long.wav"), 0);
    EXPECT_EQ(SoundPool::Play(f.longSound, 1.0f), 0);
    EXPECT_EQ(f.device.Count(Kind::Play), 0);
    EXPECT_TRUE(log.Contains("before Make"));
}

TEST(SoundPool, ReleaseStopsItsStreams) {
    PoolFixture f;
    SoundPool::Play(f.longSound, 1.0f, -1.0f, 1, -1);
    SoundPool::PauseAll();
    SoundPool::Release();
    EXPECT_EQ(f.device.ActiveCount(), 0);
    // a new pool does not inherit the old one's pause
    SoundPool::Make(1);
    // Sounds belong to their pool, so the new one loads its own.
    const int id = SoundPool::Load("sounds/short.wav");
    const int stream = SoundPool::Play(id, 1.0f);
    // If the old pause still applied, the 0.1 s sound would not have ended after these 0.117 s.
    f.Frames(7);
    EXPECT_FALSE(SoundPool::IsPlaying(stream));
}

}  // namespace
