/*
 * Plays clips through SDL_mixer, whose functions are looked up at run time. A device is opened at
 * once by Open or on a thread by BackgroundOpen; both end in Finish, which falls back to SDL's
 * dummy driver. Play converts a clip to the device format once, caches the result in the clip and
 * returns a voice made of a channel and a serial number, by which later calls notice that the
 * channel has moved on to another sound. Playback positions are counted from the engine clock, so
 * Sync has to run before any pause state changes.
 */
#include "engine/audio/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/FrameProfile.h"
#include "engine/Log.h"
#include "engine/SharedLibrary.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioDevice.h"

namespace eng {
namespace {

// SDL_mixer is loaded when the first device opens rather than with the program: with the decoders it
// links (FluidSynth, GLib, JACK, FLAC, ...) it is a fifth of the libraries the loader would map and
// bind before main, some 7 ms of every start.
struct MixerLibrary {
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_Paused) Paused = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_SetPanning) SetPanning = nullptr;
    decltype(&Mix_MasterVolume) MasterVolume = nullptr;
    SharedLibrary library{"SDL_mixer", {"libSDL2_mixer-2.0.so.0"}};  // loaded for the rest of the process
    std::string error;                                               // why it is not there; empty once loaded

    // The pointers take their types from the SDL_mixer header, so each is called with the right
    // signature. TryOpen looks at error before it uses any of them.
    MixerLibrary() {
        library.Bind(OpenAudio, "Mix_OpenAudio");
        library.Bind(CloseAudio, "Mix_CloseAudio");
        library.Bind(AllocateChannels, "Mix_AllocateChannels");
        library.Bind(QuerySpec, "Mix_QuerySpec");
        library.Bind(HaltChannel, "Mix_HaltChannel");
        library.Bind(QuickLoad_RAW, "Mix_QuickLoad_RAW");
        library.Bind(FreeChunk, "Mix_FreeChunk");
        library.Bind(PlayChannelTimed, "Mix_PlayChannelTimed");
        library.Bind(Playing, "Mix_Playing");
        library.Bind(Pause, "Mix_Pause");
        library.Bind(Paused, "Mix_Paused");
        library.Bind(Resume, "Mix_Resume");
        library.Bind(Volume, "Mix_Volume");
        library.Bind(SetPanning, "Mix_SetPanning");
        library.Bind(MasterVolume, "Mix_MasterVolume");
        error = library.error();
    }
};

const MixerLibrary& Mixer() {
    // The first call loads the library and may come from the opening thread; initialisation of a
    // local static is thread-safe. LoadLibrary exists to pay for this earlier.
    static const MixerLibrary library;
    return library;
}

// Which opening of SDL_mixer is live (0: none). Converted clips remember the opening they were made
// for, so a buffer from a closed device is neither played nor handed back to SDL_mixer.
uint32_t liveGeneration = 0;
// Starts at 1 because 0 means that no mixer is open.
uint32_t nextGeneration = 1;

struct MixerChunk {
    // SDL_mixer does not copy these samples: the chunk points into them, so they must stay in
    // place, unresized, for as long as the chunk exists.
    std::vector<uint8_t> bytes;
    Mix_Chunk* chunk = nullptr;
    uint32_t generation = 0;
    // The body runs before bytes is destroyed, so the channels are halted while their samples
    // still exist.
    ~MixerChunk() {
        if (!chunk) return;
        // While its device is open, Mix_FreeChunk first halts every channel still reading the samples.
        if (generation == liveGeneration)
            Mixer().FreeChunk(chunk);
        else
            SDL_free(chunk);
    }
};

// Called on the thread that starts the opening, before it starts: SDL's hints are not thread-safe.
void ChooseDriverOrder() {
#ifdef __linux__
    if (SDL_GetHint(SDL_HINT_AUDIODRIVER)) return;  // the user's choice (the variable counts as a hint)
    const std::string order = MixerAudioDevice::DriverOrder();
    if (!order.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, order.c_str());
#endif
}

// May run on the opening thread, so it reports through why and leaves logging to Finish. A failure
// undoes the steps before it, which lets Finish try again with another driver.
bool TryOpen(int channelCount, std::string& why) {
    if (!Mixer().error.empty()) {
        why = Mixer().error;
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return false;
    }
    // Asks for 16-bit stereo at 44100 Hz with a buffer of 1024 frames, about 23 ms of sound.
    if (Mixer().OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mixer().AllocateChannels(channelCount);
    return true;
}

int ToMixVolume(float v) {
    // MIX_MAX_VOLUME is 128, so 0.5 becomes 64 and 0.3 (38.4) becomes 38.
    return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

void MixerAudioDevice::LoadLibrary() {
    Mixer();
}

std::string MixerAudioDevice::DriverOrder(const std::string& soundDevices) {
    std::error_code error;
    // With the error code a missing directory gives an empty range instead of an exception, and
    // the result is the same as for a machine without playback devices.
    for (const auto& entry : std::filesystem::directory_iterator(soundDevices, error)) {
        // ALSA's playback devices: pcmC<card>D<device>p (a trailing c is a capture device).
        const std::string name = entry.path().filename().string();
        // An empty order leaves the choice to SDL; a name such as pcmC0D0p is enough for that.
        if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') return {};
    }
    return "pipewire,pulseaudio,dummy";
}

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(int channelCount) {
    // SDL_mixer keeps its state in globals, so a second opening would share channels with the
    // first and closing one would disturb the other.
    if (liveGeneration != 0) {
        Log::Error("Audio: the mixer is already open; a second mixer device was not made");
        return nullptr;
    }
    // At least one channel: to AllocateChannels, 0 means free them all and a negative count is
    // only a query.
    channelCount = std::max(channelCount, 1);
    ChooseDriverOrder();
    std::string why;
    const bool opened = TryOpen(channelCount, why);
    return Finish(channelCount, opened, std::move(why));
}

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Finish(int channelCount, bool opened, std::string why) {
    if (!opened) {
        Log::Warning("Audio: cannot open the sound device (" + why + "); the game runs without sound");
        // The environment's driver choice would win over a plain hint; this one must not.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        // The dummy driver keeps a device that consumes sound in real time, so voices still end as
        // usual; null is returned only if this fails too.
        if (!TryOpen(channelCount, why)) {
            Log::Error("Audio: SDL's dummy audio driver failed as well (" + why + ")");
            return nullptr;
        }
    }
    int freq = 0, outChannels = 0;
    Uint16 fmt = 0;
    // The device may run in another format than the one asked for. Prepare and Convert aim at the
    // values read here.
    Mixer().QuerySpec(&freq, &fmt, &outChannels);
    const char* driver = SDL_GetCurrentAudioDriver();
    // AllocateChannels(-1) changes nothing and returns how many channels there really are.
    auto device = std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice(
        Mixer().AllocateChannels(-1), freq, fmt, outChannels, driver ? driver : "unknown"));
    if (!device->audible) Log::Info("Audio: SDL's dummy audio driver is in use; the game runs without sound");
    Log::Info("Audio: " + device->name + ", " + std::to_string(freq) + " Hz, " + std::to_string(outChannels) +
              " channels out, " + std::to_string(device->channels.size()) + " voices");
    return device;
}

MixerAudioDevice::BackgroundOpen::BackgroundOpen(int channelCount) : channelCount(std::max(channelCount, 1)) {
    if (liveGeneration != 0) return;  // Take reports it
    started = true;
    ChooseDriverOrder();
    thread = std::thread([this] {
        opened = TryOpen(this->channelCount, why);
        // The release store comes after opened and why are written, so a thread that sees finished
        // with an acquire load can read both.
        finished.store(true, std::memory_order_release);
    });
}

MixerAudioDevice::BackgroundOpen::~BackgroundOpen() {
    // The thread writes to members of this object, so it must end before they go. An opening that
    // was never taken has no device to close it, which is why it is closed here.
    if (thread.joinable()) thread.join();
    if (opened && !taken) {
        Mixer().CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// Hands the device out once and gives null after that. It blocks until the thread is done; the
// join also makes opened and why readable here.
std::unique_ptr<MixerAudioDevice> MixerAudioDevice::BackgroundOpen::Take() {
    if (taken) return nullptr;
    taken = true;
    if (thread.joinable()) thread.join();
    if (!started) return Open(channelCount);  // logs that a mixer is open, or opens now if it closed since
    return Finish(channelCount, opened, std::move(why));
}

namespace {

// Stands in for the mixer while it opens on another thread. The first call of any method, even
// Name, waits for the opening to finish.
class DeferredMixerDevice final : public AudioDevice {
  public:
    explicit DeferredMixerDevice(int channelCount) : opening(channelCount), channelCount(channelCount) {}

    const char* Name() const override { return Device().Name(); }
    bool Audible() const override { return Device().Audible(); }
    int ChannelCount() const override { return Device().ChannelCount(); }
    Voice Play(const AudioClip& clip, const PlayRequest& request) override {
        return Device().Play(clip, request);
    }
    void Stop(Voice voice) override { Device().Stop(voice); }
    void SetVolume(Voice voice, float left, float right) override { Device().SetVolume(voice, left, right); }
    void Pause(Voice voice) override { Device().Pause(voice); }
    void Resume(Voice voice) override { Device().Resume(voice); }
    void PauseAll(AudioGroup group) override { Device().PauseAll(group); }
    void ResumeAll(AudioGroup group) override { Device().ResumeAll(group); }
    void SetMasterVolume(float volume) override { Device().SetMasterVolume(volume); }
    bool IsActive(Voice voice) override { return Device().IsActive(voice); }
    bool IsPaused(Voice voice) override { return Device().IsPaused(voice); }
    float Position(Voice voice) override { return Device().Position(voice); }

  private:
    AudioDevice& Device() const {
        if (!device) {
            device = opening.Take();
            // Falling back to a silent device keeps the pointer filled, so Take is called only
            // once.
            if (!device) device = std::make_unique<NullAudioDevice>(channelCount);
        }
        return *device;
    }

    // Declared before the device, so that a mixer taken from it closes before the opening is joined.
    mutable MixerAudioDevice::BackgroundOpen opening;
    int channelCount;
    mutable std::unique_ptr<AudioDevice> device;
};

}  // namespace

std::unique_ptr<AudioDevice> MixerAudioDevice::OpenInBackground(int channelCount) {
    return std::make_unique<DeferredMixerDevice>(std::max(channelCount, 1));
}

MixerAudioDevice::MixerAudioDevice(int channelCount, int frequency, uint16_t format, int outputChannels,
                                   std::string driver)
    : channels(size_t(channelCount)),
      frequency(frequency),
      format(format),
      outputChannels(outputChannels),
      audible(driver != "dummy" && driver != "disk"),
      name("mixer (" + driver + ")"),
      generation(nextGeneration++),
      lastTime(Time::unscaledTimeAsDouble()) {
    // From here on Open refuses a second mixer, and chunks made by this device are freed through
    // SDL_mixer.
    liveGeneration = generation;
}

MixerAudioDevice::~MixerAudioDevice() {
    Mixer().HaltChannel(-1);
    Mixer().CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Chunks that outlive the device, held by their clips, now see a different generation and
    // release only their own small struct.
    liveGeneration = 0;
}

bool MixerAudioDevice::Convert(const AudioClip& clip, std::vector<uint8_t>& bytes) const {
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(clip.channels), clip.frequency, format,
                                        Uint8(outputChannels), frequency);
    if (built < 0) {
        Log::Error("Audio: cannot convert " + clip.name() + " to the device format (" + SDL_GetError() + ")");
        return false;
    }
    const size_t inBytes = clip.data.size() * sizeof(int16_t);
    // Copied in, then grown to the room the conversion needs (only that tail is zeroed).
    const uint8_t* in = reinterpret_cast<const uint8_t*>(clip.data.data());
    // Reserving the full size first keeps the later resize from moving the samples a second time.
    bytes.reserve(inBytes * size_t(std::max(cvt.len_mult, 1)));
    bytes.assign(in, in + inBytes);
    if (built == 0) return true;
    bytes.resize(inBytes * size_t(std::max(cvt.len_mult, 1)));
    cvt.buf = bytes.data();
    cvt.len = int(inBytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
        Log::Error("Audio: cannot convert " + clip.name() + " (" + SDL_GetError() + ")");
        return false;
    }
    // The working room can exceed the result, so the tail is cut off: 1000 mono samples at 22050
    // Hz are 2000 bytes and come to about 8000 as 16-bit stereo at 44100 Hz.
    bytes.resize(size_t(cvt.len_cvt));
    return true;
}

void* MixerAudioDevice::Prepare(const AudioClip& clip) {
    // A buffer made by an earlier opening fails this test and is replaced below, since the format
    // may have changed with the device.
    if (clip.deviceBufferOwner == generation && clip.deviceBuffer)
        return static_cast<MixerChunk*>(clip.deviceBuffer.get())->chunk;
    if (clip.samples() == 0) return nullptr;

    auto converted = std::make_shared<MixerChunk>();
    if (clip.channels == 1 && outputChannels == 2 && clip.frequency == frequency && format == AUDIO_S16SYS) {
        // A mono clip on a stereo device at the clip's rate (every sound the game ships): each sample is
        // written twice in one pass, where SDL's converter goes through floats in a buffer four times
        // the clip's size (and rounds the samples on the way).
        converted->bytes.resize(clip.data.size() * 2 * sizeof(int16_t));
        int16_t* out = reinterpret_cast<int16_t*>(converted->bytes.data());
        // Samples 5, -3 become 5, 5, -3, -3.
        for (size_t i = 0; i < clip.data.size(); ++i) out[2 * i] = out[2 * i + 1] = clip.data[i];
    } else if (!Convert(clip, converted->bytes)) {
        return nullptr;
    }
    converted->chunk = Mixer().QuickLoad_RAW(converted->bytes.data(), Uint32(converted->bytes.size()));
    if (!converted->chunk) {
        Log::Error("Audio: SDL_mixer refused " + clip.name() + " (" + Mix_GetError() + ")");
        return nullptr;
    }
    converted->generation = generation;
    // The clip owns the chunk, and the raw pointer returned is good for as long as the clip keeps
    // this buffer.
    clip.deviceBuffer = converted;
    clip.deviceBufferOwner = generation;
    return converted->chunk;
}

// Adds the time since the last call to every channel that is not paused. Callers run it before
// they change a pause flag; otherwise the time already passed would be counted under the new
// state.
void MixerAudioDevice::Sync() {
    const double now = Time::unscaledTimeAsDouble();
    const double dt = now > lastTime ? now - lastTime : 0.0;
    lastTime = now;
    if (dt == 0.0) return;
    for (Channel& c : channels)
        if (!c.paused && !groupPaused[int(c.group)]) c.elapsed += dt;
}

MixerAudioDevice::Channel* MixerAudioDevice::Find(Voice voice) {
    Sync();
    if (voice.channel < 0 || voice.channel >= int(channels.size())) return nullptr;
    Channel& c = channels[size_t(voice.channel)];
    // A voice with channel 3 and serial 10 is over once channel 3 carries serial 15, even though
    // that channel is playing.
    if (c.serial != voice.serial || !Mixer().Playing(voice.channel)) return nullptr;
    return &c;
}

void MixerAudioDevice::Apply(int channel) {
    const Channel& c = channels[size_t(channel)];
    // Two separate reasons to be silent: resuming a voice does not wake it in a paused group, and
    // resuming the group leaves a voice paused on its own as it was.
    const bool want = c.paused || groupPaused[int(c.group)];
    if (want && !Mixer().Paused(channel))
        Mixer().Pause(channel);
    else if (!want && Mixer().Paused(channel))
        Mixer().Resume(channel);
}

Voice MixerAudioDevice::Play(const AudioClip& clip, const PlayRequest& request) {
    FrameProfile::Count(FrameEvent::SoundsStarted);
    Sync();
    auto* chunk = static_cast<Mix_Chunk*>(Prepare(clip));
    if (!chunk) return {};
    int free = -1;
    // Mix_Playing stays set while a channel is paused, so a paused voice keeps its channel.
    for (int i = 0; i < int(channels.size()); ++i)
        if (!Mixer().Playing(i)) {
            free = i;
            break;
        }
    if (free < 0) {
        Log::Warning("Audio: every channel is busy; " + clip.name() + " was not played");
        return {};
    }
    Channel& c = channels[size_t(free)];
    // Set before SetVolume, which compares serials. SetVolume cannot use Find here because the
    // channel is not playing yet.
    c.serial = NextSerial();
    c.paused = false;
    c.group = request.group;
    c.loops = request.loops;
    c.length = clip.length();
    c.elapsed = 0.0;
    const Voice voice{free, c.serial};
    SetVolume(voice, request.left, request.right);  // before the start, so the first samples are right
    // Loops count repeats after the first pass, so 2 plays three times; the last -1 sets no time
    // limit.
    if (Mixer().PlayChannelTimed(free, chunk, request.loops < 0 ? -1 : request.loops, -1) < 0) {
        Log::Error("Audio: cannot play " + clip.name() + " (" + Mix_GetError() + ")");
        return {};
    }
    if (groupPaused[int(c.group)]) Mixer().Pause(free);
    return voice;
}

void MixerAudioDevice::Stop(Voice voice) {
    // A voice that is over is ignored, so a late Stop cannot cut off the next sound on its
    // channel.
    if (Find(voice)) Mixer().HaltChannel(voice.channel);
}

void MixerAudioDevice::SetVolume(Voice voice, float left, float right) {
    if (voice.channel < 0 || voice.channel >= int(channels.size()) ||
        channels[size_t(voice.channel)].serial != voice.serial)
        return;
    left = std::clamp(left, 0.0f, 1.0f);
    right = std::clamp(right, 0.0f, 1.0f);
    // The louder side sets the channel volume and panning lowers the other: 0.5 and 0.25 give
    // volume 64 with panning 255 and 128. At silence panning is skipped, which avoids dividing by
    // zero.
    const float loud = std::max(left, right);
    Mixer().Volume(voice.channel, ToMixVolume(loud));
    // Balance goes through SDL_mixer's panning effect; equal sides remove the effect again.
    if (loud > 0 && left != right)
        Mixer().SetPanning(voice.channel, Uint8(std::lround(255 * left / loud)),
                           Uint8(std::lround(255 * right / loud)));
    else
        Mixer().SetPanning(voice.channel, 255, 255);
}

void MixerAudioDevice::Pause(Voice voice) {
    if (Channel* c = Find(voice)) {
        c->paused = true;
        Apply(voice.channel);
    }
}

void MixerAudioDevice::Resume(Voice voice) {
    if (Channel* c = Find(voice)) {
        c->paused = false;
        Apply(voice.channel);
    }
}

void MixerAudioDevice::PauseAll(AudioGroup group) {
    Sync();
    // The flag stays set, so voices that Play starts later in this group are paused as well.
    groupPaused[int(group)] = true;
    for (int i = 0; i < int(channels.size()); ++i)
        if (channels[size_t(i)].group == group && Mixer().Playing(i)) Apply(i);
}

void MixerAudioDevice::ResumeAll(AudioGroup group) {
    Sync();
    groupPaused[int(group)] = false;
    for (int i = 0; i < int(channels.size()); ++i)
        if (channels[size_t(i)].group == group && Mixer().Playing(i)) Apply(i);
}

void MixerAudioDevice::SetMasterVolume(float volume) {
    Mixer().MasterVolume(ToMixVolume(volume));
}

bool MixerAudioDevice::IsActive(Voice voice) {
    return Find(voice) != nullptr;
}

bool MixerAudioDevice::IsPaused(Voice voice) {
    // Asks the mixer rather than the channel's own flag, so a voice held by its group counts as
    // paused too.
    return Find(voice) && Mixer().Paused(voice.channel);
}

float MixerAudioDevice::Position(Voice voice) {
    Channel* c = Find(voice);
    if (!c || c->length <= 0) return 0.0f;
    // Elapsed time runs on through repeats: 5 s into a looping clip of 2 s is position 1.
    return float(std::fmod(c->elapsed, c->length));
}

}  // namespace eng
