/*
 * Turns the bytes of a WAV or Ogg Vorbis file into a clip of interleaved 16-bit samples. LoadAsset
 * reads the file, Decode picks a decoder by the leading bytes rather than the file extension, and
 * both decoders end in Create. A failure gives a null clip and an error text that starts with the
 * label.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "engine/Log.h"

namespace eng {
namespace {

// The size check comes first, so a file shorter than the tag is a plain mismatch and is not read
// past its end.
bool StartsWith(const uint8_t* bytes, size_t size, size_t at, const char* tag) {
    const size_t n = std::strlen(tag);
    return size >= at + n && std::memcmp(bytes + at, tag, n) == 0;
}

// SDL's WAV reader understands PCM, float, ADPCM and law encodings; every one is brought to 16-bit
// here so that the rest of the engine deals with a single sample type.
std::shared_ptr<AudioClip> DecodeWav(const uint8_t* bytes, size_t size, const std::string& label,
                                     std::string& error) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, int(size));
    // The 1 makes SDL close rw itself, on failure as well, so no path here has to. The samples it
    // returns in buffer must go back through SDL_FreeWAV on every later exit.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        error = label + ": not a readable WAV file (" + SDL_GetError() + ")";
        return nullptr;
    }
    if (spec.channels == 0 || spec.freq <= 0) {
        SDL_FreeWAV(buffer);
        error = label + ": WAV file without channels or sample rate";
        return nullptr;
    }
    SDL_AudioCVT cvt;
    // Only the sample format changes; channels and rate are the same on both sides. The result is
    // 0 when the samples are 16-bit already, positive when a conversion is needed and negative
    // when there is none.
    const int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                        spec.channels, spec.freq);
    if (built < 0) {
        SDL_FreeWAV(buffer);
        error = label + ": unsupported WAV sample format (" + SDL_GetError() + ")";
        return nullptr;
    }
    // Samples are copied once, straight from SDL's buffer when they are 16-bit already (megabytes of
    // music are read before the first frame).
    std::vector<int16_t> samples;
    if (built == 0) {
        const int16_t* pcm = reinterpret_cast<const int16_t*>(buffer);
        samples.assign(pcm, pcm + length / sizeof(int16_t));
        SDL_FreeWAV(buffer);
        return AudioClip::Create(label, std::move(samples), spec.channels, spec.freq);
    }
    // SDL converts in place, so the buffer needs len_mult times the input's size to hold the
    // widest intermediate step.
    std::unique_ptr<uint8_t[]> work(
        new uint8_t[size_t(length) * size_t(cvt.len_mult > 0 ? cvt.len_mult : 1)]);
    std::memcpy(work.get(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.get();
    cvt.len = int(length);
    if (SDL_ConvertAudio(&cvt) != 0) {
        error = label + ": cannot convert the WAV samples (" + SDL_GetError() + ")";
        return nullptr;
    }
    const int16_t* converted = reinterpret_cast<const int16_t*>(work.get());
    // len_cvt is the converted size in bytes: 1000 bytes of 8-bit samples become 2000 bytes, hence
    // 1000 samples.
    samples.assign(converted, converted + size_t(cvt.len_cvt) / sizeof(int16_t));
    return AudioClip::Create(label, std::move(samples), spec.channels, spec.freq);
}

std::shared_ptr<AudioClip> DecodeOgg(const uint8_t* bytes, size_t size, const std::string& label,
                                     std::string& error) {
    int channels = 0, rate = 0;
    short* output = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes, int(size), &channels, &rate, &output);
    if (frames < 0 || !output || channels <= 0 || rate <= 0) {
        std::free(output);
        error = label + ": not a readable Ogg Vorbis file";
        return nullptr;
    }
    // The decoder counts frames, one sample per channel: 44100 stereo frames are 88200 values.
    // They are copied because the output came from malloc and has to be released with free.
    std::vector<int16_t> samples(output, output + size_t(frames) * size_t(channels));
    std::free(output);
    return AudioClip::Create(label, std::move(samples), channels, rate);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string label, std::vector<int16_t> samples, int channels,
                                             int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->label = std::move(label);
    clip->data = std::move(samples);
    clip->channels = channels;
    clip->frequency = frequency;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Decode(const uint8_t* bytes, size_t size, const std::string& label,
                                             std::string& error) {
    // A RIFF file has its size in bytes 4 to 7, so the WAVE tag is looked for at 8; RIFF alone
    // also opens other formats.
    if (StartsWith(bytes, size, 0, "RIFF") && StartsWith(bytes, size, 8, "WAVE"))
        return DecodeWav(bytes, size, label, error);
    if (StartsWith(bytes, size, 0, "OggS")) return DecodeOgg(bytes, size, label, error);
    error = label + ": not a WAV or Ogg Vorbis file";
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::LoadAsset(const std::string& fullPath, std::string& error) {
    std::vector<uint8_t> bytes;
    std::shared_ptr<AudioClip> clip;
    if (!Assets::ReadFile(fullPath, bytes))
        error = fullPath + ": cannot be read";
    else
        clip = Decode(bytes.data(), bytes.size(), fullPath, error);
    // Both ways to fail leave their text in error, so it is logged once here and still reaches the
    // caller.
    if (!clip) Log::Error("AudioClip: " + error);
    return clip;
}

}  // namespace eng
