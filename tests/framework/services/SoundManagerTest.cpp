/*
 * Exercises looping music, one-shot effects, stored volumes and app pauses against a null audio
 * device that records the calls it gets instead of making sound. Static calls on the sound manager
 * change preferences and audio sources, and a source's new volume is looked for on the device
 * after a frame has run. Some tests therefore check three places in turn: the stored values, the
 * source and the device's record. Preferences, time scale and the sound pool are global and are
 * reset around each test.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SoundPool.h"
#include "framework/services/SoundManager.h"
#include "support/TestSupport.h"

using fw::SoundManager;
using Kind = eng::AudioCall::Kind;

namespace {

class SoundManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::PlayerPrefs::DeleteAll();
        device = &eng::Audio::UseNullDevice();
    }
    void TearDown() override {
        // One test stops scaled time altogether; without this reset, later tests would run with
        // time standing still.
        eng::Time::SetTimeScale(1.0f);
        eng::SoundPool::Release();
        eng::PlayerPrefs::DeleteAll();
    }
    // A manager with one loop source on a child and the click and music clips; started and run
    // through its first frame so the catalogue is loaded.
    SoundManager* Make(int buttonClipIndex = 0) {
        eng::GameObject* o = eng::GameObject::Create("Sound");
        o->SetActive(false);
        eng::GameObject* loopObject = eng::GameObject::Create("Loop", o->transform());
        auto* loop = loopObject->AddComponent<eng::AudioSource>();
        // The source must not start by itself on activation, or the first PlayLoop would find it
        // busy and add another one.
        loop->playOnAwake = false;
        auto* m = o->AddComponent<SoundManager>();
        m->loopAudioSource = loop;
        // The order matters, because buttonClipIndex is a position in this list: 0 is the click.
        // The "empty" entry has a name but no file.
        m->clipInfos = {
            {"click", "generated/sounds/click.wav"}, {"music", "generated/sounds/music.wav"}, {"empty", ""}};
        m->buttonClipIndex = buttonClipIndex;
        o->SetActive(true);
        w.Frames(1);
        return m;
    }
    static float LoopVolume(size_t i = 0) { return SoundManager::Sources().LoopList.at(i)->volume; }
    testsupport::WorldFixture w;
    eng::NullAudioDevice* device = nullptr;
};

TEST_F(SoundManagerTest, MuteAndUnmuteFollowTheStoredVolumeRule) {
    Make();
    SoundManager::PlayLoop("music");
    EXPECT_EQ(LoopVolume(), 0.0f);  // silent until the stored state is restored
    SoundManager::RestoreSoundState();
    EXPECT_EQ(LoopVolume(), 0.5f);
    // The source already has its new volume; the frame is what carries it to the device, so the
    // record is read after it.
    w.Frames(1);
    const eng::AudioCall* restored = device->Last(Kind::SetVolume);
    ASSERT_NE(restored, nullptr);
    EXPECT_FLOAT_EQ(restored->left, 0.5f);

    // Muting moves 0.5 into PreVolumeLoop and sets VolumeLoop to 0, and unmuting swaps them back.
    // The -1 defaults tell a key that was never written from one holding 0.
    SoundManager::MuteLoop(true);
    EXPECT_EQ(eng::PlayerPrefs::GetFloat("PreVolumeLoop", -1), 0.5f);
    EXPECT_EQ(eng::PlayerPrefs::GetFloat("VolumeLoop", -1), 0.0f);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("MuteLoop", -1), 1);
    EXPECT_EQ(LoopVolume(), 0.0f);
    w.Frames(1);
    const eng::AudioCall* last = device->Last(Kind::SetVolume);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->left, 0.0f);

    SoundManager::MuteLoop(false);
    EXPECT_EQ(eng::PlayerPrefs::GetFloat("PreVolumeLoop", -1), 0.0f);
    EXPECT_EQ(eng::PlayerPrefs::GetFloat("VolumeLoop", -1), 0.5f);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("MuteLoop", -1), 0);
    w.Frames(1);
    // The last call is looked up again after the frame, since the earlier pointer refers to the
    // mute's volume of 0.
    last = device->Last(Kind::SetVolume);
    ASSERT_NE(last, nullptr);
    EXPECT_FLOAT_EQ(last->left, 0.5f);
}

// MuteLoop and VolumeLoop set a value when given an argument and read it when given none. Setting
// 0.3 while muted changes the volume but doesn't clear the flag, and PreVolumeLoop is left at 0,
// the muted volume.
TEST_F(SoundManagerTest, SettingTheVolumeWhileMutedKeepsTheMuteFlag) {
    Make();
    SoundManager::MuteLoop(true);
    SoundManager::VolumeLoop(0.3f);
    EXPECT_TRUE(SoundManager::MuteLoop());
    EXPECT_FLOAT_EQ(SoundManager::VolumeLoop(), 0.3f);
    EXPECT_EQ(SoundManager::PreVolumeLoop(), 0.0f);
}

TEST_F(SoundManagerTest, OneShotsTakeTheOneShotVolumeWhenTheyStart) {
    Make();
    SoundManager::VolumeOneShot(0.8f);
    // Calls made during set-up are dropped, so that what the device holds from here on comes from
    // the action under test.
    device->ClearCalls();
    SoundManager::PlayOneShot("click", 0.5f);
    const eng::AudioCall* play = device->Last(Kind::Play);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->group, eng::AudioGroup::Pool);
    // The volume passed in is multiplied by the one-shot volume: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(play->left, 0.4f);
    EXPECT_NE(SoundManager::OneShotSoundId(), 0);
}

TEST_F(SoundManagerTest, ButtonSoundIsSilentWithoutAButtonClip) {
    // An index of -1 stands for no button clip, and the button sound then does nothing.
    Make(-1);
    device->ClearCalls();
    SoundManager::PlayButtonSound();
    EXPECT_EQ(device->Count(Kind::Play), 0);
}

TEST_F(SoundManagerTest, BusyLoopSourcesGrowTheListAndATimedLoopStopsAllInRealTime) {
    SoundManager* m = Make();
    SoundManager::PlayLoop("music");
    // The only source is still busy with the first loop, so this call adds a second one under the
    // manager's own object. Its 2.5 seconds apply to both loops, not just to the one it starts.
    SoundManager::PlayLoop("music", 2.5f);
    ASSERT_EQ(SoundManager::Sources().LoopList.size(), 2u);
    EXPECT_EQ(SoundManager::Sources().LoopList[1]->transform()->parent(), m->transform());
    for (auto& s : SoundManager::Sources().LoopList) EXPECT_TRUE(s->isPlaying());

    // With scaled time at a standstill, only a timer on real time can run out. After 2.4 seconds
    // the loops still play; at 2.6 the limit of 2.5 has passed.
    eng::Time::SetTimeScale(0.0f);
    w.Seconds(2.4);
    EXPECT_TRUE(SoundManager::Sources().LoopList[0]->isPlaying());
    w.Seconds(0.2);
    for (auto& s : SoundManager::Sources().LoopList) {
        EXPECT_FALSE(s->isPlaying());
        EXPECT_FALSE(s->loop);
    }
}

TEST_F(SoundManagerTest, AnEntryWithoutAFileLoopsNothing) {
    Make();
    // The name is known but has no file, so the source is left without a clip.
    SoundManager::PlayLoop("empty");
    EXPECT_EQ(SoundManager::Sources().LoopList[0]->clip, nullptr);
    EXPECT_EQ(SoundManager::GetClip("empty"), nullptr);
    EXPECT_NE(SoundManager::GetClip("music"), nullptr);
}

// An unknown name is an error that shows the name in brackets, and nothing reaches the device.
TEST_F(SoundManagerTest, UnknownNameLogsAndPlaysNothing) {
    Make();
    eng::LogCapture log;
    device->ClearCalls();
    SoundManager::PlayOneShot("nope");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "(nope)"));
    EXPECT_EQ(device->Count(Kind::Play), 0);
}

TEST_F(SoundManagerTest, ASecondDelayedOneShotReplacesTheFirst) {
    Make();
    device->ClearCalls();
    // The click would be due at 1.0 s. The second request at 0.5 s cancels it and is due at 1.5 s,
    // so by 1.7 s one sound has played, and it is the music.
    SoundManager::DelayPlayOneShot(1.0f, "click");
    w.Seconds(0.5);
    SoundManager::DelayPlayOneShot(1.0f, "music");
    w.Seconds(1.2);
    ASSERT_EQ(device->Count(Kind::Play), 1);
    EXPECT_NE(device->Last(Kind::Play)->clip.find("music"), std::string::npos);
}

TEST_F(SoundManagerTest, DisabledManagerWithdrawsButPreferencesStillWork) {
    eng::GameObject* o = eng::GameObject::Create("Sound");
    o->SetActive(false);
    // The flag is set before activation, so the manager already finds itself disabled when it
    // wakes and never offers itself as the instance.
    o->AddComponent<SoundManager>()->disabled = true;
    o->SetActive(true);
    w.Frames(1);
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    // Muting works on the stored preferences, so it needs no instance; the volume reads back as 0.
    SoundManager::MuteOneShot(true);
    EXPECT_TRUE(SoundManager::MuteOneShot());
    EXPECT_EQ(SoundManager::VolumeOneShot(), 0.0f);
}

TEST_F(SoundManagerTest, TheWorldsAppPauseHoldsThePoolAndTheMusicUntilItResumes) {
    Make();
    SoundManager::PlayLoop("music");
    SoundManager::PlayOneShot("click");
    eng::AudioSource* music = SoundManager::Sources().LoopList.at(0).Get();
    ASSERT_TRUE(music->isPlaying());
    device->ClearCalls();

    w.world.SetApplicationPaused(true);
    // Pooled effects are held by one call for their whole group, while the music is a separate
    // voice with its own pause. That is why the two counts are checked apart.
    ASSERT_EQ(device->Count(Kind::PauseAll), 1);
    EXPECT_EQ(device->Last(Kind::PauseAll)->group, eng::AudioGroup::Pool);
    EXPECT_EQ(device->Count(Kind::Pause), 1);  // the music's voice
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(eng::SoundPool::IsPlaying(SoundManager::OneShotSoundId()));  // held, not ended
    // Running frames during the pause must not bring the music back; only the app's resume may.
    w.Frames(30);
    EXPECT_FALSE(music->isPlaying());

    w.world.SetApplicationPaused(false);
    ASSERT_EQ(device->Count(Kind::ResumeAll), 1);
    EXPECT_EQ(device->Last(Kind::ResumeAll)->group, eng::AudioGroup::Pool);
    EXPECT_EQ(device->Count(Kind::Resume), 1);
    EXPECT_TRUE(music->isPlaying());
}

// A resume may restart only what the app's pause itself held. The first source was stopped during
// the pause and the second was paused before it, so both must stay silent afterwards.
TEST_F(SoundManagerTest, AnAppResumeLeavesWhatTheGameStoppedOrPausedItself) {
    Make();
    SoundManager::PlayLoop("music");
    SoundManager::PlayLoop("music");
    ASSERT_EQ(SoundManager::Sources().LoopList.size(), 2u);
    eng::AudioSource* first = SoundManager::Sources().LoopList[0].Get();
    eng::AudioSource* second = SoundManager::Sources().LoopList[1].Get();
    second->Pause();  // the game's own pause, before the app's
    w.world.SetApplicationPaused(true);
    first->Stop();  // stopped while the app was away
    w.world.SetApplicationPaused(false);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_FALSE(second->isPlaying());
    // The game's own pause is still intact after the app's pause and resume, so undoing it
    // continues the loop.
    second->UnPause();
    EXPECT_TRUE(second->isPlaying());
}

}  // namespace
