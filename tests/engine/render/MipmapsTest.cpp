/*
 * Checks the halving of sRGB images and the mip chains built from it. Helpers turn texel lists
 * into bytes and back, so that most cases read as a small image and its expected result. The tests
 * cover single halvings, then properties that hold for any size, then whole chains, and last the
 * refresh of a changed rectangle level by level. Colours are expected to be averaged in linear
 * light and weighted by alpha, while alpha itself is a plain mean.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Mipmaps.h"

using namespace eng;

namespace {

using Rgba = std::array<int, 4>;

std::vector<uint8_t> RgbaImage(const std::vector<Rgba>& texels) {
    std::vector<uint8_t> bytes;
    for (const Rgba& t : texels)
        for (int c : t) bytes.push_back(uint8_t(c));
    return bytes;
}

std::vector<uint8_t> Halve(const std::vector<uint8_t>& pixels, int width, int height) {
    // Filled with 0xCD, so that a texel the function fails to write shows up as 205 in each
    // channel instead of a plausible zero.
    std::vector<uint8_t> out(size_t(MipHalf(width)) * size_t(MipHalf(height)) * 4, 0xCD);
    HalveSrgbRgba8(pixels.data(), width, height, out.data());
    return out;
}

// The index counts texels, not bytes: index 2 reads bytes 8 to 11.
Rgba RgbaAt(const std::vector<uint8_t>& pixels, size_t index) {
    return {pixels[index * 4], pixels[index * 4 + 1], pixels[index * 4 + 2], pixels[index * 4 + 3]};
}

std::string RgbaText(const Rgba& t) {
    return "(" + std::to_string(t[0]) + ", " + std::to_string(t[1]) + ", " + std::to_string(t[2]) + ", " +
           std::to_string(t[3]) + ")";
}

// The sRGB decoding curve, straight near black and a power above it. Code 188 gives about 0.503,
// which is why half the light is expected as 188 and not 128.
double ToLinear(int code) {
    const double c = code / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

constexpr Rgba kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255}, kClear{0, 0, 0, 0};

// Expected codes: round(encode(x) * 255) for the linear mean x (0.5 -> 188, 1/3 -> 156, 0.4 -> 170,
// 0.2 -> 124, 1/9 -> 94).
struct HalvingCase {
    const char* name;
    int width, height;
    // Both lists run row by row from the first row, and the source must have width * height
    // texels.
    std::vector<Rgba> source;
    std::vector<Rgba> expected;
};

class MipHalving : public ::testing::TestWithParam<HalvingCase> {};

TEST_P(MipHalving, AveragesTheFootprintInLinearLightWeightedByAlpha) {
    const HalvingCase& c = GetParam();
    // This must stop the test: a source list that is too short would let the halving read past its
    // end.
    ASSERT_EQ(c.source.size(), size_t(c.width) * size_t(c.height));
    const std::vector<uint8_t> out = Halve(RgbaImage(c.source), c.width, c.height);
    ASSERT_EQ(out.size() / 4, c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_EQ(RgbaAt(out, i), c.expected[i]) << "texel " << i << " is " << RgbaText(RgbaAt(out, i))
                                                 << ", expected " << RgbaText(c.expected[i]);
}

// In the alpha cases, one opaque red texel among three clear ones keeps its full red, and alpha
// becomes 255 / 4 = 63.75, rounded to 64. In the odd cases, each half of a five-wide row covers
// 2.5 texels: a white first texel gives 1 / 2.5 = 0.4, so 170, and a white middle one lends half
// of itself to both sides, 0.5 / 2.5 = 0.2, so 124.
INSTANTIATE_TEST_SUITE_P(
    Cases, MipHalving,
    ::testing::Values(
        // Even axes: the four texels count equally.
        HalvingCase{"OneColourStaysExact",
                    2,
                    2,
                    {{37, 200, 90, 255}, {37, 200, 90, 255}, {37, 200, 90, 255}, {37, 200, 90, 255}},
                    {{37, 200, 90, 255}}},
        HalvingCase{"BlackAndWhiteMeetAtHalfTheLight",
                    2,
                    2,
                    {kWhite, kBlack, kBlack, kWhite},
                    {{188, 188, 188, 255}}},
        HalvingCase{"ChannelsAreAveragedApart",
                    2,
                    2,
                    {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}},
                    {{137, 137, 188, 255}}},
        // Alpha: transparent texels lend no colour, and alpha itself is a plain mean.
        HalvingCase{"OneOpaqueTexelAmongClearOnesKeepsItsColour",
                    2,
                    2,
                    {{255, 0, 0, 255}, kClear, kClear, kClear},
                    {{255, 0, 0, 64}}},
        HalvingCase{
            "HalfCoveredWhiteEdgeStaysWhite", 2, 2, {kWhite, kClear, kWhite, kClear}, {{255, 255, 255, 128}}},
        HalvingCase{"PartialAlphaWeightsTheColour",
                    2,
                    2,
                    {{255, 255, 255, 255}, {0, 0, 0, 255}, {0, 0, 0, 0}, {255, 255, 255, 0}},
                    {{188, 188, 188, 128}}},
        HalvingCase{"AllClearFallsBackToThePlainMean",
                    2,
                    2,
                    {{255, 255, 255, 0}, {0, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 0, 0}},
                    {{188, 188, 188, 0}}},
        HalvingCase{"ClearTexelsOfOneColourKeepIt",
                    2,
                    2,
                    {{10, 20, 30, 0}, {10, 20, 30, 0}, {10, 20, 30, 0}, {10, 20, 30, 0}},
                    {{10, 20, 30, 0}}},
        HalvingCase{"ClearOddFootprintFallsBackToThePlainMean",
                    3,
                    1,
                    {{255, 255, 255, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
                    {{156, 156, 156, 0}}},
        // Odd axes: each output covers two texels and a share of a third.
        HalvingCase{"ThreeWideTakesAThirdOfEach", 3, 1, {kWhite, kBlack, kBlack}, {{156, 156, 156, 255}}},
        HalvingCase{"FiveWideSplitsTheMiddleTexel",
                    5,
                    1,
                    {kWhite, kBlack, kBlack, kBlack, kBlack},
                    {{170, 170, 170, 255}, {0, 0, 0, 255}}},
        HalvingCase{"FiveWideMiddleTexelFeedsBothHalves",
                    5,
                    1,
                    {kBlack, kBlack, kWhite, kBlack, kBlack},
                    {{124, 124, 124, 255}, {124, 124, 124, 255}}},
        HalvingCase{"ThreeByThreeCentreIsANinth",
                    3,
                    3,
                    {kBlack, kBlack, kBlack, kBlack, kWhite, kBlack, kBlack, kBlack, kBlack},
                    {{94, 94, 94, 255}}},
        // An axis of one texel stays one texel while the other halves.
        HalvingCase{"TallStripHalvesOnlyDownwards",
                    1,
                    4,
                    {kWhite, kBlack, kWhite, kWhite},
                    {{188, 188, 188, 255}, kWhite}},
        HalvingCase{
            "ThreeWideCutOutKeepsItsColour", 3, 1, {kClear, {0, 0, 255, 255}, kClear}, {{0, 0, 255, 85}}}),
    [](const ::testing::TestParamInfo<HalvingCase>& info) { return std::string(info.param.name); });

// Decoding and encoding again must give back every code, dark ones (densest in linear light) included.
TEST(MipHalving, EveryCodeSurvivesAveragingWithItself) {
    for (int code = 0; code < 256; ++code) {
        // Red and blue run up while green runs down, so each pass tries two codes, and a mix-up
        // between neighbouring channels shows.
        const Rgba t{code, 255 - code, code, 255};
        const std::vector<uint8_t> out = Halve(RgbaImage({t, t, t, t}), 2, 2);
        ASSERT_EQ(RgbaAt(out, 0), t) << "code " << code;
    }
}

// Every output texel covers the same area of the source, so the chain keeps the image's mean light,
// whatever the sizes; a footprint or weight off by a texel shows up here.
TEST(MipHalving, KeepsTheMeanLightOfOpaqueImagesOfAnySize) {
    // A fixed seed gives the same images on each run, so a failure can be repeated.
    std::mt19937 random(7);
    const std::vector<std::pair<int, int>> sizes = {{4, 4},   {5, 3},   {7, 1}, {1, 9},
                                                    {33, 17}, {64, 31}, {3, 3}};
    for (auto [w, h] : sizes) {
        std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4, 255);
        // Alpha, the fourth byte of each texel, stays 255. All texels then weigh the same, and the
        // mean light depends on the footprints alone.
        for (size_t i = 0; i < pixels.size(); ++i)
            if (i % 4 != 3) pixels[i] = uint8_t(random() % 256);
        const std::vector<uint8_t> out = Halve(pixels, w, h);
        for (int c = 0; c < 3; ++c) {
            double in = 0, half = 0;
            for (size_t i = size_t(c); i < pixels.size(); i += 4) in += ToLinear(pixels[i]);
            for (size_t i = size_t(c); i < out.size(); i += 4) half += ToLinear(out[i]);
            // Means are compared, not sums, because the two images have different texel counts.
            // The tolerance leaves room for rounding each output texel to an 8-bit code.
            EXPECT_NEAR(half / double(out.size() / 4), in / double(pixels.size() / 4), 5e-3)
                << w << "x" << h << " channel " << c;
        }
        for (size_t i = 3; i < out.size(); i += 4) ASSERT_EQ(out[i], 255) << w << "x" << h;
    }
}

// The count includes the base image, and the longer side decides it: 5x3 goes to 2x1 and 1x1,
// which makes three, and 255 takes eight steps down to 1 where 256 takes nine. A size of zero or
// less has no levels.
TEST(MipChain, LevelCountReachesOneByOne) {
    struct Case {
        int width, height, levels;
    };
    for (const Case& c :
         {Case{1, 1, 1}, Case{2, 2, 2}, Case{2, 1, 2}, Case{3, 3, 2}, Case{256, 256, 9}, Case{256, 1, 9},
          Case{255, 255, 8}, Case{5, 3, 3}, Case{1, 1000, 10}, Case{0, 4, 0}, Case{4, -1, 0}})
        EXPECT_EQ(MipLevelCount(c.width, c.height), c.levels) << c.width << "x" << c.height;
}

TEST(MipChain, HoldsEveryLevelBelowTheBaseInOrder) {
    // A 4x4 image of four coloured quadrants: level 1 is the quadrants, level 2 their mean.
    const Rgba q[4] = {kWhite, kBlack, {255, 0, 0, 255}, {0, 0, 255, 255}};
    // Integer division sends each 2x2 block to one colour: x = 3, y = 0 gives index 0 * 2 + 1,
    // black.
    std::vector<Rgba> texels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) texels.push_back(q[(y / 2) * 2 + x / 2]);
    // Starts too long and full of filler, so the size check below shows that the function sets the
    // length itself: four texels and one, 20 bytes.
    std::vector<uint8_t> chain(1000, 0xCD);
    BuildMipChain(RgbaImage(texels).data(), 4, 4, chain);
    ASSERT_EQ(chain.size(), size_t(2 * 2 + 1) * 4);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(RgbaAt(chain, i), q[i]) << "level 1 texel " << i;
    // Linear means: red (1 + 0 + 1 + 0) / 4, green 1/4, blue 2/4.
    EXPECT_EQ(RgbaAt(chain, 4), (Rgba{188, 137, 188, 255}));

    const std::vector<uint8_t> one = RgbaImage({kWhite});
    // The chain still holds the levels of the previous image, and the call must clear them.
    BuildMipChain(one.data(), 1, 1, chain);
    EXPECT_TRUE(chain.empty()) << "a 1x1 image has no levels below it";
}

TEST(MipChain, OddSizesShrinkByFlooredHalves) {
    // One value in all bytes, alpha included, so any correct weighting gives it back, and a wrong
    // offset or size stands out.
    std::vector<uint8_t> base(size_t(7 * 5) * 4, 200);
    std::vector<uint8_t> chain;
    BuildMipChain(base.data(), 7, 5, chain);
    // 7x5 -> 3x2 -> 1x1
    ASSERT_EQ(chain.size(), size_t(3 * 2 + 1) * 4);
    for (size_t i = 0; i < chain.size() / 4; ++i) EXPECT_EQ(RgbaAt(chain, i), (Rgba{200, 200, 200, 200}));
}

TEST(MipChain, ARectangleRefreshedLevelByLevelMatchesTheWholeChainBuiltAgain) {
    // Each case changes a rectangle of a random image; working out only the texels under it on each
    // level, from the level above, must give the chain built anew from the changed image.
    struct Case {
        int width, height;
        // Left, top, right and bottom, with the right and bottom edges left out: {5, 3, 9, 4}
        // covers x from 5 to 8 in row 3.
        TexelRect changed;
    };
    const Case cases[] = {
        {16, 16, {5, 3, 9, 4}},     {16, 16, {0, 0, 1, 1}},
        {16, 16, {15, 15, 16, 16}}, {7, 5, {3, 2, 4, 3}},
        {7, 5, {6, 0, 7, 5}},       {9, 1, {4, 0, 5, 1}},
        {1, 6, {0, 5, 1, 6}},       {13, 11, {0, 10, 13, 11}},
        {12, 9, {-3, 4, 5, 40}},  // reaching past the edges: clipped
    };
    std::mt19937 random(7);
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + " changed at " +
                                 std::to_string(c.changed.x0) + "," + std::to_string(c.changed.y0);
        std::vector<uint8_t> base(size_t(c.width) * size_t(c.height) * 4);
        // Some texels clear, so the alpha-weighted and the plain paths both run.
        for (size_t i = 0; i < base.size(); ++i)
            base[i] = i % 4 == 3 && random() % 3 == 0 ? 0 : uint8_t(random());
        std::vector<uint8_t> chain;
        BuildMipChain(base.data(), c.width, c.height, chain);
        // Clipped by hand here, because one case reaches outside the image, and these writes must
        // stay inside it. The XOR with a non-zero value changes every byte it touches.
        for (int y = std::max(0, c.changed.y0); y < std::min(c.height, c.changed.y1); ++y)
            for (int x = std::max(0, c.changed.x0); x < std::min(c.width, c.changed.x1); ++x)
                for (int k = 0; k < 4; ++k)
                    base[(size_t(y) * size_t(c.width) + size_t(x)) * 4 + size_t(k)] ^= 0x5A;

        TexelRect r = c.changed;
        const uint8_t* level = base.data();
        uint8_t* next = chain.data();
        // At the top of each pass, w and h are the size of the level being read and next points to
        // the level to be written.
        for (int w = c.width, h = c.height; w > 1 || h > 1;) {
            // The rectangle must be halved while w and h still hold the larger level's size; it
            // then covers the output texels that depend on the change.
            r = HalvedRect(r, w, h);
            HalveSrgbRgba8(level, w, h, next, r);
            // The level just refreshed becomes the source of the next pass, so the change travels
            // down the chain.
            level = next;
            w = MipHalf(w);
            h = MipHalf(h);
            // w and h are already halved here, so this skips the level just written: 7x5 writes
            // 3x2 and moves on by 24 bytes to the 1x1 level.
            next += size_t(w) * size_t(h) * 4;
        }
        std::vector<uint8_t> expected;
        // Built from the changed base. A rectangle that came out too small on some level would
        // leave old texels in the refreshed chain and differ from this.
        BuildMipChain(base.data(), c.width, c.height, expected);
        ASSERT_EQ(chain.size(), expected.size()) << name;
        for (size_t i = 0; i < chain.size() / 4; ++i)
            ASSERT_EQ(RgbaAt(chain, i), RgbaAt(expected, i)) << name << ": chain texel " << i;
    }
}

TEST(MipChain, HalvedRectIsEmptyForAChangeOutsideTheImage) {
    // The rectangle starts at x = 20, past a width of 16, so clipping leaves nothing.
    EXPECT_TRUE(HalvedRect({20, 0, 30, 4}, 16, 16).Empty());
    // Left and right are both 3, so the rectangle has no width, and halving must not round it up
    // to a texel.
    EXPECT_TRUE(HalvedRect({3, 3, 3, 8}, 16, 16).Empty());
}

}  // namespace
