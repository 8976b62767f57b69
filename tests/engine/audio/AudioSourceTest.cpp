/*
 * Drives AudioSource and AudioListener on simulated time and judges them by two things: the state
 * the source reports and the calls the recording device received. A test makes a source through
 * the fixture, acts on it, steps the world by frames of 1/60 s and then reads both sides. The
 * clips last 0.5 s and 0.1 s, and the frame counts are chosen to land just before or after those
 * ends. Together the tests cover starting, ending, pausing, one-shots, late volume changes and
 * voices whose channel has passed to another sound.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTestSupport.h"

using namespace eng;
using Kind = AudioCall::Kind;

namespace {

// A source on its own object, configured before it becomes active so that playOnAwake sees the fields.
struct SourceFixture : audiotest::AudioFixture {
    std::shared_ptr<AudioClip> halfSecond = audiotest::ToneClip("half", 0.5);
    std::shared_ptr<AudioClip> tick = audiotest::ToneClip("tick", 0.1);

    // The object is inactive while the component is added and its fields are set; activating it
    // last is what triggers playOnAwake. Added to an active object, the source could wake before
    // it had a clip. The world owns the result, so the pointer is good only until the object or
    // component is destroyed.
    AudioSource* MakeSource(bool playOnAwake, bool loop = false, float volume = 1.0f) {
        GameObject* o = GameObject::Create("Speaker");
        o->SetActive(false);
        auto* s = o->AddComponent<AudioSource>();
        s->clip = halfSecond;
        s->playOnAwake = playOnAwake;
        s->loop = loop;
        s->volume = volume;
        o->SetActive(true);
        return s;
    }
};

TEST(AudioSource, PlayOnAwakeStartsTheClipWithItsVolumeAndLoop) {
    SourceFixture f;
    f.MakeSource(/*playOnAwake=*/true, /*loop=*/true, 0.4f);
    ASSERT_EQ(f.device.Count(Kind::Play), 1);
    const AudioCall& play = *f.device.Last(Kind::Play);
    EXPECT_EQ(play.clip, "half");
    EXPECT_FLOAT_EQ(play.left, 0.4f);
    EXPECT_FLOAT_EQ(play.right, 0.4f);
    EXPECT_EQ(play.loops, -1);
    EXPECT_EQ(play.group, AudioGroup::Sources);
}

TEST(AudioSource, WithoutPlayOnAwakeNothingStartsUntilPlay) {
    SourceFixture f;
    AudioSource* s = f.MakeSource(false);
    f.Frames(2);
    EXPECT_EQ(f.device.Count(Kind::Play), 0);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(f.device.Count(Kind::Play), 1);
}

TEST(AudioSource, AOneShotClipEndsAfterItsLengthWhileALoopKeepsPlaying) {
    SourceFixture f;
    AudioSource* once = f.MakeSource(true);
    AudioSource* looped = f.MakeSource(true, true);
    f.Frames(27);  // 0.45 s
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 0.45f, 1e-3);
    f.Frames(6);  // 0.55 s
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
    // 33 frames are 0.55 s, and 0.55 - 0.5 leaves 0.05 s.
    EXPECT_NEAR(looped->time(), 0.05f, 1e-3);  // wrapped into its second pass
    f.Seconds(3);
    EXPECT_TRUE(looped->isPlaying());
}

TEST(AudioSource, StopEndsTheClipAndPlayRestartsIt) {
    SourceFixture f;
    AudioSource* s = f.MakeSource(true);
    f.Frames(6);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(f.device.Count(Kind::Stop), 1);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    f.Frames(3);
    s->Play();  // a second Play restarts from the beginning
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    // The second Play replaced the running voice; had it been layered on top, two would be active.
    EXPECT_EQ(f.device.ActiveCount(), 1);
}

TEST(AudioSource, PauseHoldsThePositionUntilUnPause) {
    SourceFixture f;
    AudioSource* s = f.MakeSource(true);
    f.Frames(12);  // 0.2 s
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    f.Seconds(1);  // longer than the clip: a paused clip must not run out
    EXPECT_NEAR(s->time(), 0.2f, 1e-3);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    f.Frames(12);
    // Time resumes from the held position: 0.2 s before the pause plus 12 frames (0.2 s), with the
    // paused second left out.
    EXPECT_NEAR(s->time(), 0.4f, 1e-3);
    EXPECT_EQ(f.device.Count(Kind::Pause), 1);
    EXPECT_EQ(f.device.Count(Kind::Resume), 1);
}

// The ways in which a source can stop being live; each must silence it.
enum class Ending { Deactivate, DestroyObject, DestroyComponent, Disable };

class AudioSourceEnding : public testing::TestWithParam<Ending> {};

TEST_P(AudioSourceEnding, StopsThePlayingClip) {
    SourceFixture f;
    AudioSource* s = f.MakeSource(true, true);
    // A looping clip and a one-shot together, because the source has to stop both kinds of voice.
    // The loop would never end by itself, so silence afterwards has to come from the ending under
    // test.
    s->PlayOneShot(f.tick);
    ASSERT_EQ(f.device.ActiveCount(), 2);
    switch (GetParam()) {
        case Ending::Deactivate:
            s->gameObject()->SetActive(false);
            break;
        case Ending::DestroyObject:
            Destroy(s->gameObject());
            break;
        case Ending::DestroyComponent:
            Destroy(s);
            break;
        case Ending::Disable:
            s->SetEnabled(false);
            break;
    }
    // Checked before a frame runs, so the sound has to stop at once; the check after the frame
    // shows that nothing starts again.
    EXPECT_EQ(f.device.ActiveCount(), 0);
    f.Frames(1);
    EXPECT_EQ(f.device.ActiveCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, AudioSourceEnding,
                         testing::Values(Ending::Deactivate, Ending::DestroyObject, Ending::DestroyComponent,
                                         Ending::Disable));

TEST(AudioSource, ReactivatingAPlayOnAwakeSourcePlaysAgain) {
    SourceFixture f;
    AudioSource* s = f.MakeSource(true);
    s->gameObject()->SetActive(false);
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    // One play from the first activation and one from the second.
    EXPECT_EQ(f.device.Count(Kind::Play), 2);
}

TEST(AudioSource, OneShotsOverlapTheClipAndEndAfterTheirOwnLength) {
    SourceFixture f;
    AudioSource* s = f.MakeSource(false, false, 0.8f);
    s->PlayOneShot(f.tick, 0.5f);
    s->PlayOneShot(f.tick, 0.5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(f.device.ActiveCount(), 2);
    // The one-shot's scale multiplies the source's volume: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(f.device.Last(Kind::Play)->left, 0.4f);
    EXPECT_EQ(f.device.Last(Kind::Play)->loops, 0);
    f.Frames(5);  // 0.083 s
    EXPECT_TRUE(s->isPlaying());
    f.Frames(2);  // 0.117 s
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(f.device.ActiveCount(), 0);
}

TEST(AudioSource, MoreOneShotsThanSlotsReplaceTheOldest) {
    SourceFixture f;
    AudioSource* s = f.MakeSource(false);
    for (int i = 0; i < 12; ++i) s->PlayOneShot(f.tick);
    // No frame passes between the starts, so none of the 0.1 s ticks has run out: the drop from
    // twelve to eight is not due to clips ending.
    EXPECT_EQ(f.device.ActiveCount(), 8);
    s->Stop();
    EXPECT_EQ(f.device.ActiveCount(), 0);  // every one it still tracks is stopped, none is leaked
}

TEST(AudioSource, VolumeAndMuteChangesReachThePlayingVoiceAtTheEndOfTheFrame) {
    SourceFixture f;
    AudioSource* s = f.MakeSource(true, true, 0.5f);
    f.Frames(1);
    EXPECT_EQ(f.device.Count(Kind::SetVolume), 0);  // unchanged volume is not sent again
    s->volume = 0.25f;
    f.Frames(1);
    // Exactly one call for one change, however the volume was reached; the earlier frame without a
    // change sent none.
    ASSERT_EQ(f.device.Count(Kind::SetVolume), 1);
    EXPECT_FLOAT_EQ(f.device.Last(Kind::SetVolume)->left, 0.25f);
    s->mute = true;
    f.Frames(1);
    EXPECT_FLOAT_EQ(f.device.Last(Kind::SetVolume)->left, 0.0f);
    EXPECT_TRUE(s->isPlaying());  // muted, not stopped
}

TEST(AudioSource, AStaleVoiceDoesNotSteerTheSoundThatReusedItsChannel) {
    SourceFixture f;
    // A single channel forces the second source onto the one the first has used. This device takes
    // over from the fixture's, so the checks below read `one` and not f.device.
    NullAudioDevice& one = Audio::UseNullDevice(1);
    AudioSource* first = f.MakeSource(false);
    AudioSource* second = f.MakeSource(false);
    first->PlayOneShot(f.tick);
    f.Frames(8);  // the tick ended, the channel is free again
    second->Play();
    ASSERT_TRUE(second->isPlaying());
    // The first source may still remember its ended voice. Acting on the channel number alone
    // would stop or pause the second source's clip here.
    first->Stop();
    first->Pause();
    EXPECT_TRUE(second->isPlaying());
    EXPECT_FALSE(first->isPlaying());
    EXPECT_EQ(one.ActiveCount(), 1);
}

TEST(AudioSource, PlayingOnAnInactiveObjectIsRefusedWithAWarning) {
    SourceFixture f;
    AudioSource* s = f.MakeSource(false);
    s->gameObject()->SetActive(false);
    // Capturing starts before the calls, since the warning is logged while they run.
    LogCapture log;
    s->Play();
    s->PlayOneShot(f.tick);
    EXPECT_EQ(f.device.Count(Kind::Play), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "disabled audio source"));
}

TEST(AudioListener, PauseHoldsTheSourcesButNotThePool) {
    SourceFixture f;
    AudioSource* s = f.MakeSource(true);
    PlayRequest pooled;
    pooled.group = AudioGroup::Pool;
    // Played directly on the device, without an AudioSource, so that this voice belongs to the
    // pool group alone.
    const Voice pool = f.device.Play(*f.halfSecond, pooled);
    AudioListener::SetPause(true);
    f.Seconds(1);
    EXPECT_FALSE(f.device.IsActive(pool));  // the pool's clip ran out
    EXPECT_NEAR(s->time(), 0.0f, 1e-6);     // the source's did not move
    AudioListener::SetPause(false);
    f.Frames(6);
    // Only the 6 frames after the pause count (0.1 s), as the source was paused before its first
    // frame.
    EXPECT_NEAR(s->time(), 0.1f, 1e-3);
    EXPECT_EQ(f.device.Count(Kind::PauseAll), 1);
    EXPECT_EQ(f.device.Count(Kind::ResumeAll), 1);
}

TEST(AudioListener, VolumeIsClampedAndCarriedToANewDevice) {
    SourceFixture f;
    AudioListener::SetVolume(1.7f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::SetVolume(0.3f);
    EXPECT_FLOAT_EQ(f.device.MasterVolume(), 0.3f);
    // The new device is installed after the volume was set, so it can know 0.3 only if the audio
    // system keeps the value and hands it on.
    NullAudioDevice& next = Audio::UseNullDevice();
    EXPECT_FLOAT_EQ(next.MasterVolume(), 0.3f);
}

}  // namespace
