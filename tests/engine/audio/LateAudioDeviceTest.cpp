#include <gtest/gtest.h>

#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/LateAudioDevice.h"

using namespace eng;

namespace {

// A device that arrives when the test says so, recording what it is handed over.
struct Arrivals {
    std::unique_ptr<NullAudioDevice> coming = std::make_unique<NullAudioDevice>(4);
    NullAudioDevice* device = coming.get();
    bool here = false;
    int waits = 0;
    LateAudioDevice::Arrival Arrival() {
        return [this](bool wait) -> std::unique_ptr<AudioDevice> {
            if (wait) ++waits;
            return here || wait ? std::move(coming) : nullptr;
        };
    }
};

// The sounds of the first frames play on the stand-in and carry on, as they stand, on the device
// once it is there: volumes, a voice's own pause, a paused group and the master volume; a voice
// stopped or ended before then is not replayed, and the voices handed out early steer the new ones.
TEST(LateAudioDevice, VoicesStartedBeforeTheDeviceArrivesMoveToIt) {
    audiotest::AudioFixture f;
    Arrivals arrivals;
    LateAudioDevice late(4, arrivals.Arrival());
    auto music = audiotest::ToneClip("music", 5.0);
    auto click = audiotest::ToneClip("click", 0.05);
    auto crack = audiotest::ToneClip("crack", 2.0);

    late.SetMasterVolume(0.5f);
    const Voice loop = late.Play(*music, PlayRequest{0.0f, 0.0f, -1, 1.0f, AudioGroup::Sources});
    const Voice shortOne = late.Play(*click, PlayRequest{});
    const Voice stopped = late.Play(*crack, PlayRequest{});
    const Voice held = late.Play(*crack, PlayRequest{1.0f, 1.0f, 0, 1.0f, AudioGroup::Pool});
    late.Stop(stopped);
    late.Pause(held);
    late.SetVolume(loop, 0.3f, 0.4f);
    late.PauseAll(AudioGroup::Pool);
    f.Seconds(0.2);  // the click has ended
    EXPECT_TRUE(late.IsActive(loop));
    EXPECT_FALSE(late.IsActive(shortOne));
    EXPECT_FALSE(late.Arrived());
    EXPECT_EQ(arrivals.device->Calls().size(), 0u);
    EXPECT_EQ(arrivals.waits, 0) << "nothing waits for the device but its name";

    arrivals.here = true;
    EXPECT_TRUE(late.IsActive(loop));
    ASSERT_TRUE(late.Arrived());
    NullAudioDevice& d = *arrivals.device;
    EXPECT_EQ(d.MasterVolume(), 0.5f);
    ASSERT_EQ(d.Count(AudioCall::Kind::Play), 2);
    ASSERT_EQ(d.Calls().size(), 5u);
    EXPECT_EQ(d.Calls()[0].kind, AudioCall::Kind::MasterVolume);
    const AudioCall& first = d.Calls()[1];
    EXPECT_EQ(first.clip, "music");
    EXPECT_EQ(first.loops, -1);
    EXPECT_FLOAT_EQ(first.left, 0.3f);
    EXPECT_FLOAT_EQ(first.right, 0.4f);
    EXPECT_EQ(d.Calls()[2].clip, "crack");
    EXPECT_EQ(d.Calls()[2].group, AudioGroup::Pool);
    EXPECT_EQ(d.Calls()[3].kind, AudioCall::Kind::Pause);
    EXPECT_EQ(d.Calls()[4].kind, AudioCall::Kind::PauseAll);
    EXPECT_EQ(d.ActiveCount(), 2);

    // The held voice stays paused on its own when its group resumes; the early voices still steer.
    late.ResumeAll(AudioGroup::Pool);
    EXPECT_TRUE(late.IsPaused(held));
    late.Resume(held);
    EXPECT_FALSE(late.IsPaused(held));
    late.SetVolume(loop, 1.0f, 0.8f);
    const AudioCall* volume = d.Last(AudioCall::Kind::SetVolume);
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->channel, first.channel);
    EXPECT_FLOAT_EQ(volume->right, 0.8f);
    late.Stop(loop);
    late.Stop(held);
    EXPECT_EQ(d.ActiveCount(), 0);
    EXPECT_FALSE(late.IsActive(loop));
    EXPECT_FALSE(late.IsActive(stopped));
    // A voice started after the arrival goes straight to the device.
    const Voice later = late.Play(*click, PlayRequest{});
    EXPECT_TRUE(d.IsActive(later));
    EXPECT_STREQ(late.Name(), "null");
    EXPECT_EQ(arrivals.waits, 0);
}

// The name and audibility are the device's own: asking for them waits for it, and a device that
// never comes leaves a silent one in its place.
TEST(LateAudioDevice, TheNameWaitsForTheDeviceOrASilentOne) {
    audiotest::AudioFixture f;
    Arrivals arrivals;
    LateAudioDevice late(4, arrivals.Arrival());
    auto music = audiotest::ToneClip("music", 1.0);
    late.Play(*music, PlayRequest{});
    EXPECT_FALSE(late.Audible());
    EXPECT_EQ(arrivals.waits, 1);
    EXPECT_TRUE(late.Arrived());
    EXPECT_EQ(arrivals.device->Count(AudioCall::Kind::Play), 1);

    LateAudioDevice never(3, [](bool) { return std::unique_ptr<AudioDevice>(); });
    const Voice v = never.Play(*music, PlayRequest{});
    EXPECT_TRUE(never.IsActive(v));
    EXPECT_STREQ(never.Name(), "null");
    EXPECT_EQ(never.ChannelCount(), 3);
}

}  // namespace
