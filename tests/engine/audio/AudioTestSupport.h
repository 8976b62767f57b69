/*
 * Gives the audio tests their inputs and their surroundings: sound files with predictable samples,
 * clips built in memory, and a fixture that swaps in a recording device and a private content
 * folder. A test creates the fixture first, writes files through File() and then loads them by
 * bare name, since the content root points at that same folder. The root, the asset cache and the
 * audio state are global, so the fixture's destructor puts them back for the next test.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioDevice.h"
#include "support/TestSupport.h"

namespace audiotest {

/// Writes a PCM WAV file; `bits` 8 or 16, `frames` sample frames of a quiet sine.
inline void WriteWav(const std::string& path, int frames, int channels, int rate, int bits) {
    // WAV numbers are little-endian, so the lowest byte goes first whatever the host's order:
    // 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00.
    auto put = [](std::ofstream& o, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) o.put(char((v >> (8 * i)) & 0xff));
    };
    const uint32_t bytesPerFrame = uint32_t(channels * bits / 8);
    const uint32_t dataBytes = uint32_t(frames) * bytesPerFrame;
    std::ofstream o(path, std::ios::binary);
    o.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus the
    // samples.
    put(o, 36 + dataBytes, 4);
    o.write("WAVEfmt ", 8);
    put(o, 16, 4);
    put(o, 1, 2);
    put(o, uint32_t(channels), 2);
    put(o, uint32_t(rate), 4);
    put(o, uint32_t(rate) * bytesPerFrame, 4);
    put(o, bytesPerFrame, 2);
    put(o, uint32_t(bits), 2);
    o.write("data", 4);
    put(o, dataBytes, 4);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            const double v = 0.25 * std::sin(f * 0.05);
            // 8-bit WAV samples are unsigned around 128, here about 96 to 160; 16-bit ones are
            // signed around 0.
            if (bits == 8)
                put(o, uint32_t(128 + std::lround(v * 127)), 1);
            else
                put(o, uint32_t(uint16_t(int16_t(std::lround(v * 32767)))), 2);
        }
}

/// A mono 44.1 kHz clip of the given length, made in code.
inline std::shared_ptr<eng::AudioClip> ToneClip(const std::string& name, double seconds) {
    std::vector<int16_t> samples(size_t(std::lround(seconds * 44100)));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(4000 * std::sin(double(i) * 0.06));
    return eng::AudioClip::Create(name, std::move(samples), 1, 44100);
}

/// A fresh world with a fresh recording device, and a content folder of its own for sound files.
struct AudioFixture : testsupport::WorldFixture {
    // Needs a running test, because the folder takes its name from it. The old root is saved in
    // the initialisers, before the body replaces it.
    AudioFixture()
        : device(eng::Audio::UseNullDevice(8)),
          folder(std::filesystem::path(testing::TempDir()) /
                 ("audio_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()))),
          savedRoot(eng::Assets::ContentRoot()) {
        // A parameterised test's name contains a slash, which makes nested folders, so a
        // single-level create would not do.
        std::filesystem::create_directories(folder);
        eng::Assets::SetContentRoot(folder.string());
        eng::Assets::ClearCache();
    }
    ~AudioFixture() {
        eng::Assets::ClearCache();
        eng::Assets::SetContentRoot(savedRoot);
        eng::Audio::SetSourcesPaused(false);
        eng::Audio::SetMasterVolume(1.0f);
        eng::Audio::UseDevice(nullptr);
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string File(const std::string& name) const { return (folder / name).string(); }

    eng::NullAudioDevice& device;
    std::filesystem::path folder;
    std::string savedRoot;
};

}  // namespace audiotest
