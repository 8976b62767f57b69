/*
 * Holds the synthesised sound files to their audio requirements by decoding each one and measuring
 * its samples. Every table row gives a file name, the range its length must fall in and whether it
 * loops; the loop flag decides which rule its last sample is held to. A file that has not been
 * built skips its test instead of failing it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/Asset.h"
#include "engine/audio/AudioClip.h"

using namespace eng;

namespace {

struct Generated {
    const char* name;
    float minSeconds, maxSeconds;
    bool loops;
};

class GeneratedSound : public testing::TestWithParam<Generated> {};

// The build synthesises these files; the engine must read them, and they must keep the promises the
// game relies on: mono 44.1 kHz, headroom below -1 dBFS, loops that meet themselves at the seam.
TEST_P(GeneratedSound, DecodesWithHeadroomAndASeamlessLoop) {
    const Generated g = GetParam();
    const std::string path = eng::Assets::ContentRoot() + "/generated/sounds/" + g.name + ".wav";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is made by the content_sounds target";
    std::string error;
    auto clip = AudioClip::LoadAsset(path, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->frequency, 44100);
    EXPECT_GE(clip->length(), g.minSeconds);
    EXPECT_LE(clip->length(), g.maxSeconds);
    int peak = 0;
    // Widened to int before abs, since 32768, the magnitude of the lowest sample, does not fit in
    // 16 bits.
    for (int16_t s : clip->data) peak = std::max(peak, std::abs(int(s)));
    // Decibels to amplitude: 10^(-1/20) is about 0.891, so the peak must stay under 29203.
    EXPECT_LT(peak, int(32767 * std::pow(10.0, -1.0 / 20.0)));
    EXPECT_GT(peak, 3000);  // not silent
    if (g.loops) {
        // On a loop the last sample is followed by the first. The allowed step scales with
        // loudness: a peak of 20000 permits less than 1000.
        const int seam = std::abs(int(clip->data.front()) - int(clip->data.back()));
        EXPECT_LT(seam, peak / 20) << "a jump at the seam clicks on every pass";
    } else {
        EXPECT_LT(std::abs(int(clip->data.back())), 64) << "a one-shot ends on silence";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, GeneratedSound,
    testing::Values(Generated{"click", 0.01f, 0.1f, false}, Generated{"prick", 0.02f, 0.2f, false},
                    Generated{"crack", 0.3f, 1.5f, false}, Generated{"win", 0.8f, 2.5f, false},
                    Generated{"lose", 1.0f, 3.0f, false}, Generated{"music", 15.9f, 16.1f, true},
                    Generated{"dance", 4.0f, 12.0f, true}),
    [](const testing::TestParamInfo<Generated>& i) { return std::string(i.param.name); });

}  // namespace
