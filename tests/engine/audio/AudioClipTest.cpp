/*
 * Checks the path from a sound file on disk to an AudioClip in memory, and what a caller gets when
 * that path fails. The first suite writes a WAV of known format, loads it by a name relative to
 * the fixture's content root and compares format, length and samples with what was written. The
 * second tries absent or malformed files and expects a null clip, plus an error string and a log
 * entry that name the file.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Log.h"
#include "engine/audio/AudioTestSupport.h"

using namespace eng;

namespace {

struct WavCase {
    const char* label;
    int frames, channels, rate, bits;
};

class AudioClipLoad : public testing::TestWithParam<WavCase> {};

TEST_P(AudioClipLoad, KnowsItsFormatAndLength) {
    const WavCase c = GetParam();
    audiotest::AudioFixture f;
    audiotest::WriteWav(f.File("tone.wav"), c.frames, c.channels, c.rate, c.bits);

    std::string error;
    auto clip = Assets::Load<AudioClip>("tone.wav", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels, c.channels);
    EXPECT_EQ(clip->frequency, c.rate);
    EXPECT_EQ(clip->samples(), c.frames);
    // The length counts sample frames, not stored values: stereo16 gives 11025 / 22050 = 0.5 s
    // although its two channels hold 22050 values.
    EXPECT_NEAR(clip->length(), double(c.frames) / c.rate, 1e-6);
    EXPECT_EQ(clip->name(), "tone.wav");
    // 8-bit input is widened to 16-bit: a non-silent sample must not stay in the 8-bit range
    int16_t loudest = 0;
    // The quarter-scale sine peaks near 32 in 8-bit steps but near 8191 in 16-bit ones, so the
    // 4000 below separates the two.
    for (int16_t s : clip->data) loudest = std::max<int16_t>(loudest, int16_t(std::abs(s)));
    EXPECT_GT(loudest, 4000);
    if (c.bits == 16)  // 16-bit samples come through untouched (WriteWav's quiet sine)
        for (int frame : {0, 1, 7, c.frames / 2, c.frames - 1})
            for (int ch = 0; ch < c.channels; ++ch)
                ASSERT_EQ(clip->data[size_t(frame * c.channels + ch)],
                          std::lround(0.25 * std::sin(frame * 0.05) * 32767))
                    << "frame " << frame << " channel " << ch;
}

INSTANTIATE_TEST_SUITE_P(Formats, AudioClipLoad,
                         testing::Values(WavCase{"mono16", 22050, 1, 44100, 16},
                                         WavCase{"stereo16", 11025, 2, 22050, 16},
                                         WavCase{"mono8", 8000, 1, 8000, 8}),
                         [](const testing::TestParamInfo<WavCase>& i) { return std::string(i.param.label); });

struct BadClip {
    const char* label;
    std::string bytes;  // empty: the file does not exist
};

class AudioClipBadFile : public testing::TestWithParam<BadClip> {};

TEST_P(AudioClipBadFile, LogsAnErrorAndYieldsNull) {
    audiotest::AudioFixture f;
    const BadClip c = GetParam();
    if (!c.bytes.empty()) std::ofstream(f.File("bad.wav"), std::ios::binary) << c.bytes;
    LogCapture log;
    std::string error;
    auto clip = Assets::Load<AudioClip>("bad.wav", &error);
    EXPECT_FALSE(clip);
    EXPECT_NE(error.find("bad.wav"), std::string::npos) << error;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad.wav"));
}

// Explicit lengths keep the zero bytes inside the two headers; built from a plain C string, each
// would stop at its first zero.
INSTANTIATE_TEST_SUITE_P(Inputs, AudioClipBadFile,
                         testing::Values(BadClip{"missing", ""}, BadClip{"text", "hello, not a sound"},
                                         BadClip{"truncatedWav",
                                                 std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16)},
                                         BadClip{"brokenOgg", std::string("OggS\0\x02\0\0\0\0\0\0\0\0", 14) +
                                                                  std::string(64, 'x')}),
                         [](const testing::TestParamInfo<BadClip>& i) { return std::string(i.param.label); });

}  // namespace
