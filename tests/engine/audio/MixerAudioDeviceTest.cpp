/*
 * Exercises the SDL_mixer sound device from opening to closing without needing a sound card. The
 * tests that open a device first point SDL_AUDIODRIVER at a driver through ScopedEnv, because SDL
 * reads the variable when its audio starts. The mixer is shared by the whole process, so each
 * opening relies on earlier devices having been closed. MixerOpening runs its tests once for the
 * direct opening and once for the threaded one, while the last test checks the driver choice
 * against folders of made-up device files.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/SoundPool.h"

using namespace eng;

namespace {

// Sets an environment variable for one test and puts the old value back.
struct ScopedEnv {
    std::string name;
    std::optional<std::string> old;
    ScopedEnv(const char* n, const char* value) : name(n) {
        // The value is copied into a string before setenv runs, since setenv may invalidate the
        // buffer that getenv returned. An unset variable leaves old empty, which differs from a
        // variable set to an empty string.
        if (const char* v = std::getenv(n)) old = v;
        setenv(n, value, 1);
    }
    ~ScopedEnv() {
        // An empty old means the variable did not exist, so it is removed again instead of being
        // left behind as an empty value.
        if (old)
            setenv(name.c_str(), old->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

TEST(MixerAudioDevice, OpensOnTheDummyDriverAndPlaysAGeneratedClip) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    audiotest::AudioFixture f;
    LogCapture log;
    std::unique_ptr<MixerAudioDevice> opened = MixerAudioDevice::Open(8);
    ASSERT_TRUE(opened);
    EXPECT_FALSE(opened->Audible());
    EXPECT_EQ(opened->ChannelCount(), 8);
    EXPECT_TRUE(log.Contains("runs without sound"));
    EXPECT_FALSE(MixerAudioDevice::Open());  // SDL_mixer is process-wide: one at a time
    log.Clear();

    // Ownership moves to Audio here, so the rest of the test works through the reference and must
    // not touch opened again.
    AudioDevice& mixer = Audio::UseDevice(std::move(opened));
    // 22.05 kHz mono is converted to the device format on the first play
    std::vector<int16_t> samples(22050 * 2);
    // A saw wave that climbs from -15000 to 14700 in steps of 300 and starts over every 100
    // samples; 44100 samples at 22050 Hz last two seconds.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t((i % 100) * 300 - 15000);
    auto clip = AudioClip::Create("saw", std::move(samples), 1, 22050);
    PlayRequest request;
    request.loops = -1;
    request.left = 0.5f;
    request.right = 0.25f;
    const Voice voice = mixer.Play(*clip, request);
    ASSERT_TRUE(voice.valid());
    EXPECT_TRUE(mixer.IsActive(voice));
    mixer.Pause(voice);
    EXPECT_TRUE(mixer.IsPaused(voice));
    EXPECT_TRUE(mixer.IsActive(voice));  // a paused voice keeps its channel
    // A voice can be held by its own pause and by its group's pause, and it runs only when both
    // are lifted. The request names no group, and the checks below expect such a voice to belong
    // to Sources.
    mixer.PauseAll(AudioGroup::Sources);
    mixer.Resume(voice);
    EXPECT_TRUE(mixer.IsPaused(voice));  // still held by its group
    mixer.ResumeAll(AudioGroup::Sources);
    EXPECT_FALSE(mixer.IsPaused(voice));
    mixer.SetVolume(voice, 1.0f, 1.0f);
    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsActive(voice));

    // the engine's source and the sound pool run on it too
    GameObject* o = GameObject::Create("Speaker");
    auto* source = o->AddComponent<AudioSource>();
    source->clip = clip;
    source->loop = true;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // 4410 frames at 44100 Hz give a 0.1 s sound, written into the fixture's folder, where Load
    // finds it by its relative name.
    audiotest::WriteWav(f.File("tick.wav"), 4410, 1, 44100, 16);
    SoundPool::Make(2);
    const int stream = SoundPool::Play(SoundPool::Load("tick.wav"), 0.5f);
    EXPECT_NE(stream, 0);
    EXPECT_TRUE(SoundPool::IsPlaying(stream));
    SoundPool::Release();
    Destroy(o);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "Audio"));
}

// Both ways of opening: at once, and tried on a thread with the outcome taken on this one.
struct Opening {
    const char* name;
    // A plain function pointer is enough because the lambdas in kOpenings capture nothing.
    std::unique_ptr<MixerAudioDevice> (*open)(int channelCount);
};

const Opening kOpenings[] = {
    {"AtOnce", [](int channels) { return MixerAudioDevice::Open(channels); }},
    {"InTheBackground",
     [](int channels) {
         // Take moves the device out before opening goes out of scope. A device still inside at
         // that point would be closed together with it.
         MixerAudioDevice::BackgroundOpen opening(channels);
         return opening.Take();
     }},
};

// SetUp runs before the test body, hence before ScopedEnv. Once the hint is reset it no longer
// outranks the environment, so the variable set by each test takes effect.
class MixerOpening : public ::testing::TestWithParam<Opening> {
  protected:
    void SetUp() override {
        // An earlier fallback in this process pinned the dummy driver over the environment's choice.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
};

TEST_P(MixerOpening, GivesOneMixerAtATime) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    audiotest::AudioFixture f;
    LogCapture log;
    std::unique_ptr<MixerAudioDevice> opened = GetParam().open(6);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->ChannelCount(), 6);
    EXPECT_STREQ(opened->Name(), "mixer (dummy)");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "runs without sound"));
    // The refused second opening must return null and leave the first mixer untouched, which the
    // playback check after it confirms.
    EXPECT_FALSE(GetParam().open(6));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "already open"));
    auto clip = audiotest::ToneClip("tone", 0.2);
    EXPECT_TRUE(opened->IsActive(opened->Play(*clip, PlayRequest{}))) << "the first mixer still plays";
    opened.reset();
    EXPECT_TRUE(GetParam().open(6)) << "a mixer opens again once the first is closed";
}

TEST_P(MixerOpening, FallsBackToTheDummyDriverWhenTheDeviceCannotOpen) {
    // SDL knows no driver of this name, so starting its audio fails and the device has to retry
    // with the dummy driver. The caller still receives a usable mixer, with only a warning in the
    // log.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    audiotest::AudioFixture f;
    LogCapture log;
    std::unique_ptr<MixerAudioDevice> opened = GetParam().open(4);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot open the sound device"));
    EXPECT_STREQ(opened->Name(), "mixer (dummy)");
    auto clip = audiotest::ToneClip("tone", 0.2);
    const Voice voice = opened->Play(*clip, PlayRequest{});
    EXPECT_TRUE(opened->IsActive(voice));
    // This is the test's only pointer to the clip, and Play took it by reference. Without the halt
    // the mixer would go on reading freed samples.
    clip.reset();  // freeing a clip halts the channels still reading it
    EXPECT_FALSE(opened->IsActive(voice));
}

// The generator turns the label into the test name's suffix, so labels must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ways, MixerOpening, ::testing::ValuesIn(kOpenings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MixerAudioDevice, BackgroundOpeningHandsTheDeviceOverOnce) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    audiotest::AudioFixture f;
    MixerAudioDevice::BackgroundOpen opening(4);
    // Take is called right after the thread was started and must still return a finished device,
    // so it has to wait for the outcome. A second call finds nothing left and returns null.
    std::unique_ptr<MixerAudioDevice> first = opening.Take();
    ASSERT_TRUE(first);
    EXPECT_FALSE(opening.Take());
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // Ownership lies with first by now, so resetting it shuts SDL's audio down although opening is
    // still alive.
    first.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST(MixerAudioDevice, BackgroundOpeningNeverTakenClosesTheDevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    // Audio has to be off at the start, or the final check would prove nothing. The inner braces
    // then end opening's life at once, leaving its destructor to wait for the thread and close the
    // untaken device.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    { MixerAudioDevice::BackgroundOpen opening(4); }
    // The engine loads SDL_mixer at run time; asking the loaded library finds the same instance.
    void* library = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
    ASSERT_TRUE(library) << SDL_GetError();
    // decltype only borrows the signature from the header; the function itself is looked up by
    // name, so the test needs no link to SDL_mixer.
    auto querySpec = reinterpret_cast<decltype(&Mix_QuerySpec)>(SDL_LoadFunction(library, "Mix_QuerySpec"));
    ASSERT_TRUE(querySpec);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Mix_QuerySpec returns how many times the audio device has been opened, so 0 means it is
    // closed.
    EXPECT_EQ(querySpec(&frequency, &format, &channels), 0) << "SDL_mixer is closed";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SDL audio is quit";
}

// What SDL_mixer was handed for a channel: a mono clip on the stereo device must come out with both
// sides equal, as long as before at the device's rate, and (at the device's own rate) sample for sample.
TEST(MixerAudioDevice, MonoClipsReachTheStereoDeviceOnBothSides) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    audiotest::AudioFixture f;
    std::unique_ptr<MixerAudioDevice> mixer = MixerAudioDevice::Open(4);
    ASSERT_TRUE(mixer);
    // The comparison below reads the samples as left and right pairs, which holds only for two
    // output channels.
    ASSERT_EQ(mixer->OutputChannels(), 2);
    void* library = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
    ASSERT_TRUE(library) << SDL_GetError();
    auto getChunk = reinterpret_cast<decltype(&Mix_GetChunk)>(SDL_LoadFunction(library, "Mix_GetChunk"));
    ASSERT_TRUE(getChunk);
    // The first rate needs no resampling and the second needs doubling. On a 44100 Hz device the
    // clips have 4410 and 2205 samples, and both should come out as about 4410 frames.
    for (const int rate : {mixer->OutputFrequency(), mixer->OutputFrequency() / 2}) {
        SCOPED_TRACE("clip at " + std::to_string(rate) + " Hz");
        std::vector<int16_t> samples(size_t(rate / 10));
        // Values jump by 977 and wrap within -25000 to 24999, for example -25000, -24023, -23046,
        // so a shifted or dropped sample shows up. The cast to int comes before the subtraction
        // because size_t would wrap below zero.
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(int(i * 977 % 50000) - 25000);
        // The samples are passed without a move because the comparison below still reads them.
        auto clip = AudioClip::Create("ramp", samples, 1, rate);
        PlayRequest request;
        request.loops = -1;
        const Voice voice = mixer->Play(*clip, request);
        ASSERT_TRUE(voice.valid());
        const Mix_Chunk* chunk = getChunk(voice.channel);
        ASSERT_TRUE(chunk);
        const auto* out = reinterpret_cast<const int16_t*>(chunk->abuf);
        // alen counts bytes and a stereo frame of 16-bit samples takes 4 of them, so 17640 bytes
        // are 4410 frames.
        const size_t frames = chunk->alen / (2 * sizeof(int16_t));
        const size_t expected = samples.size() * size_t(mixer->OutputFrequency() / rate);
        // Rate conversion may round the length, hence the tolerance of two frames.
        EXPECT_NEAR(double(frames), double(expected), 2.0);
        size_t unequal = 0, changed = 0;
        for (size_t i = 0; i < frames; ++i) {
            if (out[2 * i] != out[2 * i + 1]) ++unequal;
            // Resampled values cannot be matched one to one, so this comparison runs only at the
            // device's rate. The size check keeps the index inside samples when the output is a
            // little longer. Counting differences yields one failure message instead of thousands.
            if (rate == mixer->OutputFrequency() && i < samples.size() && out[2 * i] != samples[i]) ++changed;
        }
        EXPECT_EQ(unequal, 0u);
        EXPECT_EQ(changed, 0u);
        mixer->Stop(voice);
    }
}

TEST(MixerAudioDevice, DeferredOpeningWaitsForNothingUntilItsFirstUse) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    audiotest::AudioFixture f;
    LogCapture log;
    std::unique_ptr<AudioDevice> device = MixerAudioDevice::OpenInBackground(4);
    EXPECT_FALSE(log.Contains("Audio: mixer")) << "the opening is finished by the first use, not before";
    EXPECT_STREQ(device->Name(), "mixer (dummy)");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Audio: mixer (dummy)"));
    EXPECT_EQ(device->ChannelCount(), 4);
    auto clip = audiotest::ToneClip("tone", 0.2);
    const Voice voice = device->Play(*clip, PlayRequest{});
    EXPECT_TRUE(device->IsActive(voice));
    device->Stop(voice);
    EXPECT_FALSE(device->IsActive(voice));
    device.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the mixer closes with its stand-in";

    device = MixerAudioDevice::OpenInBackground(4);
    device.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "a stand-in never used closes what its thread opened";
}

TEST(MixerAudioDevice, DeferredOpeningFallsBackToANullDevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    audiotest::AudioFixture f;
    LogCapture log;
    std::unique_ptr<MixerAudioDevice> first = MixerAudioDevice::Open(2);
    ASSERT_TRUE(first);
    // The opening fails because first holds the mixer, but the caller still gets a device object.
    // It reports the requested 5 channels, so code that relies on the channel count keeps working.
    std::unique_ptr<AudioDevice> second = MixerAudioDevice::OpenInBackground(5);
    EXPECT_STREQ(second->Name(), "null") << "only one mixer can be open";
    EXPECT_EQ(second->ChannelCount(), 5);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "already open"));
}

}  // namespace

// Without a card to play on, SDL is not to start its card drivers (ALSA's only fails at the opening
// and then stalls the fallback for 100 ms); a playback device anywhere leaves SDL's order alone.
TEST(MixerAudioDevice, DriverOrderLeavesCardDriversOutOnlyWithoutAPlaybackDevice) {
    // In ALSA's naming, pcmC1D3p is card 1, device 3, playback, while a final c marks capture.
    // Only a playback entry makes DriverOrder return an empty string, which stands for SDL's own
    // order.
    struct Case {
        const char* name;
        std::vector<const char*> devices;
        bool ownOrder;
    };
    const Case cases[] = {
        {"no folder", {}, false},
        {"controls and timer only", {"controlC0", "timer", "seq"}, false},
        {"capture only", {"controlC0", "pcmC0D0c"}, false},
        {"a playback device", {"controlC0", "pcmC0D0c", "pcmC0D0p"}, true},
        {"a second card's playback", {"pcmC1D3p"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("dalgona-snd-" + std::to_string(getpid()));
        // Leftovers must go first, because the case with an empty device list needs the folder to
        // be missing.
        std::filesystem::remove_all(dir);
        if (!c.devices.empty()) std::filesystem::create_directories(dir);
        for (const char* d : c.devices) std::ofstream(dir / d).put('x');
        const std::string order = MixerAudioDevice::DriverOrder(dir.string());
        if (c.ownOrder) {
            EXPECT_EQ(order, "");
        } else {
            EXPECT_EQ(order, "pipewire,pulseaudio,dummy");
        }
        std::filesystem::remove_all(dir);
    }
}
