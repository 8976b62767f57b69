/*
 * Plays no sound, but tracks what would be heard: each playback request goes into a record, and a
 * table of channels runs against the unscaled clock so that voices end when their clips would. A
 * voice is a channel index plus a serial; looking one up first brings the clock up to date, then
 * rejects a handle whose sound has ended or whose channel was reused. No timer runs, so time moves
 * on only when a method asks. Pausing works per voice and per group, and either one holds a voice
 * still.
 */
#include "engine/audio/NullAudioDevice.h"

#include <cmath>
#include <cstdio>

#include "engine/FrameProfile.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"

namespace eng {
namespace {

/// Room for the names of a game's clips (a few dozen paths) before any is played.
constexpr size_t kNameStoreBytes = 8192;
constexpr size_t kNamesReserved = 256;

const char* KindName(AudioCall::Kind kind) {
    switch (kind) {
        case AudioCall::Kind::Play:
            return "play";
        case AudioCall::Kind::Stop:
            return "stop";
        case AudioCall::Kind::SetVolume:
            return "volume";
        case AudioCall::Kind::Pause:
            return "pause";
        case AudioCall::Kind::Resume:
            return "resume";
        case AudioCall::Kind::PauseAll:
            return "pause all";
        case AudioCall::Kind::ResumeAll:
            return "resume all";
        case AudioCall::Kind::MasterVolume:
            return "master volume";
    }
    return "?";
}
const char* GroupName(AudioGroup g) {
    return g == AudioGroup::Pool ? "pool" : "sources";
}
}  // namespace

std::string AudioCall::ToString() const {
    char buf[256];
    switch (kind) {
        case Kind::Play:
            // The clip name is a view without a terminating zero, so its length is passed along;
            // text past 255 characters is cut off.
            std::snprintf(buf, sizeof buf, "play %.*s ch %d vol %.2f/%.2f loops %d rate %.2f %s",
                          int(clip.size()), clip.data(), channel, left, right, loops, rate, GroupName(group));
            break;
        case Kind::SetVolume:
            std::snprintf(buf, sizeof buf, "volume ch %d %.2f/%.2f", channel, left, right);
            break;
        case Kind::PauseAll:
        case Kind::ResumeAll:
            std::snprintf(buf, sizeof buf, "%s %s", KindName(kind), GroupName(group));
            break;
        case Kind::MasterVolume:
            std::snprintf(buf, sizeof buf, "master volume %.2f", left);
            break;
        default:
            std::snprintf(buf, sizeof buf, "%s ch %d", KindName(kind), channel);
            break;
    }
    return buf;
}

NullAudioDevice::NullAudioDevice(int channelCount)
    : channels(size_t(channelCount > 0 ? channelCount : 1)),
      nameStore(kNameStoreBytes),
      lastTime(Time::unscaledTimeAsDouble()) {
    clipNames.reserve(kNamesReserved);
}

// Advances the running voices by the time since the last call. It has to run before a pause flag
// changes, so that the time already passed is counted under the old state.
void NullAudioDevice::Sync() {
    const double now = Time::unscaledTimeAsDouble();
    // A new world restarts the clock at zero; the voices then simply carry on from where they were.
    const double dt = now > lastTime ? now - lastTime : 0.0;
    lastTime = now;
    if (dt == 0.0) return;
    for (Channel& c : channels) {
        if (!c.active || c.paused || groupPaused[int(c.group)]) continue;
        c.elapsed += dt * double(c.rate);
        // A negative loop count never ends. Otherwise the clip runs loops + 1 times: a length of
        // 1.5 with 2 loops ends at 4.5. The small tolerance absorbs rounding from summing many
        // steps.
        if (c.loops >= 0 && c.elapsed >= c.length * double(c.loops + 1) - 1e-9) c.active = false;
    }
}

NullAudioDevice::Channel* NullAudioDevice::Find(Voice voice) {
    Sync();
    if (voice.channel < 0 || voice.channel >= int(channels.size())) return nullptr;
    Channel& c = channels[size_t(voice.channel)];
    return c.active && c.serial == voice.serial ? &c : nullptr;
}

// Returns a view that does not depend on the clip, storing each distinct name once. The buffer
// must not be resized, since the views in the record point into it.
std::string_view NullAudioDevice::KeepName(const std::string& name) {
    for (std::string_view kept : clipNames)
        if (kept == name) return kept;
    std::string_view kept;
    if (name.size() <= nameStore.size() - nameStoreUsed) {
        char* at = nameStore.data() + nameStoreUsed;
        name.copy(at, name.size());
        nameStoreUsed += name.size();
        kept = std::string_view(at, name.size());
    } else {
        // overflowNames must keep its strings in place as it grows, because this view points into
        // one.
        kept = overflowNames.emplace_back(name);
    }
    return clipNames.emplace_back(kept);
}

AudioCall& NullAudioDevice::Record(AudioCall::Kind kind, int channel) {
    // The whole record is reserved at the first call, so that recording never allocates afterwards.
    if (calls.capacity() < recordLimit) calls.reserve(recordLimit);
    // A full record loses its older half: at a limit of 1000, 500 entries go and the new one is
    // the 501st. References and pointers to entries therefore hold only until the next call.
    if (calls.size() >= recordLimit && recordLimit > 1)
        calls.erase(calls.begin(), calls.begin() + std::ptrdiff_t(recordLimit / 2));
    AudioCall& call = calls.emplace_back();
    call.kind = kind;
    call.channel = channel;
    return call;
}

Voice NullAudioDevice::Play(const AudioClip& clip, const PlayRequest& request) {
    FrameProfile::Count(FrameEvent::SoundsStarted);
    Sync();
    int free = -1;
    for (size_t i = 0; i < channels.size(); ++i)
        if (!channels[i].active) {
            free = int(i);
            break;
        }
    // The request is recorded even if nothing starts; with every channel busy the entry carries
    // channel -1.
    AudioCall& call = Record(AudioCall::Kind::Play, free);
    call.clip = KeepName(clip.name());
    call.left = request.left;
    call.right = request.right;
    call.loops = request.loops;
    call.rate = request.rate;
    call.group = request.group;
    if (free < 0 || clip.samples() == 0) return {};

    Channel& c = channels[size_t(free)];
    // A fresh serial makes handles to the channel's previous sound stale.
    c.serial = NextSerial();
    c.active = true;
    c.paused = false;
    c.group = request.group;
    c.loops = request.loops;
    // At a rate of zero or below the voice would never reach its end, so it runs at 1; the record
    // keeps the requested value.
    c.rate = request.rate > 0 ? request.rate : 1.0f;
    c.left = request.left;
    c.right = request.right;
    c.length = clip.length();
    c.elapsed = 0.0;
    return {free, c.serial};
}

void NullAudioDevice::Stop(Voice voice) {
    Record(AudioCall::Kind::Stop, voice.channel);
    if (Channel* c = Find(voice)) c->active = false;
}

void NullAudioDevice::SetVolume(Voice voice, float left, float right) {
    AudioCall& call = Record(AudioCall::Kind::SetVolume, voice.channel);
    call.left = left;
    call.right = right;
    if (Channel* c = Find(voice)) {
        c->left = left;
        c->right = right;
    }
}

void NullAudioDevice::Pause(Voice voice) {
    Record(AudioCall::Kind::Pause, voice.channel);
    // Find syncs before the flag is set, so playback up to this moment still counts.
    if (Channel* c = Find(voice)) c->paused = true;
}

void NullAudioDevice::Resume(Voice voice) {
    Record(AudioCall::Kind::Resume, voice.channel);
    if (Channel* c = Find(voice)) c->paused = false;
}

void NullAudioDevice::PauseAll(AudioGroup group) {
    Sync();
    Record(AudioCall::Kind::PauseAll, -1).group = group;
    groupPaused[int(group)] = true;
}

void NullAudioDevice::ResumeAll(AudioGroup group) {
    Sync();
    Record(AudioCall::Kind::ResumeAll, -1).group = group;
    groupPaused[int(group)] = false;
}

void NullAudioDevice::SetMasterVolume(float volume) {
    Record(AudioCall::Kind::MasterVolume, -1).left = volume;
    masterVolume = volume;
}

bool NullAudioDevice::IsActive(Voice voice) {
    return Find(voice) != nullptr;
}

bool NullAudioDevice::IsPaused(Voice voice) {
    Channel* c = Find(voice);
    return c && (c->paused || groupPaused[int(c->group)]);
}

float NullAudioDevice::Position(Voice voice) {
    Channel* c = Find(voice);
    if (!c || c->length <= 0) return 0.0f;
    // Looping voices report the place within the current pass: 5 seconds into a 2 second clip
    // gives 1.
    return float(c->loops == 0 ? c->elapsed : std::fmod(c->elapsed, c->length));
}

int NullAudioDevice::Count(AudioCall::Kind kind) const {
    int n = 0;
    for (auto& c : calls) n += c.kind == kind;
    return n;
}

const AudioCall* NullAudioDevice::Last(AudioCall::Kind kind) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->kind == kind) return &*it;
    return nullptr;
}

// Paused voices count too, as they still hold their channels.
int NullAudioDevice::ActiveCount() {
    Sync();
    int n = 0;
    for (auto& c : channels) n += c.active;
    return n;
}

bool NullAudioDevice::VolumeOf(Voice voice, float& left, float& right) {
    Channel* c = Find(voice);
    if (!c) return false;
    left = c->left;
    right = c->right;
    return true;
}

}  // namespace eng
