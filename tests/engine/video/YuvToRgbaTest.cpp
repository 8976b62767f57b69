/*
 * Checks the YUV to RGBA conversion at three scales: single pixels with known colours, a tiny
 * picture that shows which luma samples a chroma sample colours, and a wide picture compared with
 * the conversion formula in floating point. The tests describe their planes with a YuvPlanes that
 * merely points at local buffers, so those buffers must stay alive and unresized until YuvToRgba
 * returns. The colour checks allow small rounding differences, while alpha must be exactly 255
 * throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/video/YuvToRgba.h"

using eng::YuvPlanes;
using eng::YuvToRgba;

namespace {

// The planes point at the by-value parameters, which live until the function returns, so a stride
// of 1 is enough for a 1x1 picture. The chroma shifts keep the struct's defaults. Results widen to
// int so that callers can subtract without wrapping.
std::array<int, 3> OnePixel(uint8_t y, uint8_t cb, uint8_t cr, bool fullRange) {
    YuvPlanes p;
    p.y = &y;
    p.cb = &cb;
    p.cr = &cr;
    p.yStride = p.cStride = 1;
    p.fullRange = fullRange;
    uint8_t rgba[4] = {};
    YuvToRgba(p, 1, 1, rgba);
    EXPECT_EQ(rgba[3], 255);
    return {rgba[0], rgba[1], rgba[2]};
}

}  // namespace

// BT.601 in JPEG's full range and in video's 16-235, with levels beyond the range clamped.
TEST(YuvToRgba, ConvertsLevelsOfBothRanges) {
    struct Case {
        const char* name;
        uint8_t y, cb, cr;
        bool full;
        std::array<int, 3> rgb;
    };
    // Video green traced: luma (145-16)*255/219 is about 150.2, and the chroma offsets scale to
    // about -84.2 and -107.0. Red is then 150.2-150.0, blue 150.2-149.3 and green 150.2+29.0+76.4,
    // which clamps to 255. Full red gives 76+1.402*127, about 254, hence 254 rather than 255 in
    // its row.
    const Case cases[] = {
        {"full black", 0, 128, 128, true, {0, 0, 0}},
        {"full white", 255, 128, 128, true, {255, 255, 255}},
        {"full grey", 128, 128, 128, true, {128, 128, 128}},
        {"full red", 76, 85, 255, true, {254, 0, 0}},
        {"full blue", 29, 255, 107, true, {0, 0, 255}},
        {"video black", 16, 128, 128, false, {0, 0, 0}},
        {"video white", 235, 128, 128, false, {255, 255, 255}},
        {"video green", 145, 54, 34, false, {0, 255, 0}},
        {"below video black", 0, 128, 128, false, {0, 0, 0}},
        {"above video white", 255, 128, 128, false, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::array<int, 3> got = OnePixel(c.y, c.cb, c.cr, c.full);
        // One level of slack absorbs rounding: the blue of video green comes to about 0.9 against
        // the 0 in the table.
        for (int i = 0; i < 3; ++i)
            EXPECT_LE(std::abs(got[size_t(i)] - c.rgb[size_t(i)]), 1) << "channel " << i;
    }
}

// A 4x2 picture whose left chroma sample is red and right one blue: each colours the luma samples it
// was taken from, in each subsampling, with padded rows.
TEST(YuvToRgba, EachChromaSampleCoversItsOwnLumaSamples) {
    struct Case {
        const char* name;
        int shiftX, shiftY;
    };
    for (const Case& c : {Case{"4:2:0", 1, 1}, Case{"4:2:2", 1, 0}, Case{"4:4:4", 0, 0}}) {
        SCOPED_TRACE(c.name);
        // The chroma planes come out as 2x1 for 4:2:0, 2x2 for 4:2:2 and 4x2 for 4:4:4.
        const int width = 4, height = 2, cWidth = width >> c.shiftX, cHeight = height >> c.shiftY;
        const int yStride = 7, cStride = 5;  // rows padded, as decoders align them
        std::vector<uint8_t> y(size_t(yStride * height), 0), cb(size_t(cStride * cHeight), 0),
            cr(size_t(cStride * cHeight), 0);
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < width; ++x) y[size_t(row * yStride + x)] = x < 2 ? 76 : 29;
        for (int row = 0; row < cHeight; ++row)
            for (int x = 0; x < cWidth; ++x) {
                // Shifting back gives the first luma column this chroma sample covers. Chroma
                // column 1 maps to luma column 2, the blue half, when subsampled, but to column 1,
                // still red, in 4:4:4.
                const bool left = (x << c.shiftX) < 2;
                cb[size_t(row * cStride + x)] = left ? 85 : 255;
                cr[size_t(row * cStride + x)] = left ? 255 : 107;
            }
        YuvPlanes p{y.data(), cb.data(), cr.data(), yStride, cStride, c.shiftX, c.shiftY, true};
        // The fill of 7 makes an unwritten pixel fail: it is neither the 255 wanted for alpha nor
        // within the limit of 3 for the dark channels.
        std::vector<uint8_t> rgba(size_t(width * height * 4), 7);
        YuvToRgba(p, width, height, rgba.data());
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < width; ++x) {
                const uint8_t* px = &rgba[size_t((row * width + x) * 4)];
                const bool red = x < 2;
                // The index picks the channel that should be bright, red on the left and blue on
                // the right; the next check takes the opposite one.
                EXPECT_GE(px[red ? 0 : 2], 250) << x << "," << row;
                EXPECT_LE(px[red ? 2 : 0], 3) << x << "," << row;
                EXPECT_LE(px[1], 3) << x << "," << row;
                EXPECT_EQ(px[3], 255);
            }
    }
}

// Rows long enough for the eight-pixel path and its tail of odd length, in both ranges and in each
// subsampling, against the formula itself.
TEST(YuvToRgba, EveryPixelOfAWidePictureFollowsTheFormula) {
    // 21 is two groups of eight and a tail of five.
    const int width = 21, height = 3;
    for (const bool full : {true, false})
        for (const int shiftX : {0, 1}) {
            SCOPED_TRACE(std::string(full ? "full" : "video") + " range, chroma shift " +
                         std::to_string(shiftX));
            // Rounds up so that the odd last column has chroma: (21+1)>>1 is 11 samples, and luma
            // column 20 reads sample 10.
            const int cWidth = (width + shiftX) >> shiftX, stride = 24;
            std::vector<uint8_t> y(size_t(stride * height)), cb(size_t(stride * height)),
                cr(size_t(stride * height));
            // The fixed seed restarts for each combination, so a failure repeats with the same
            // data. The unsigned product wraps by definition, and the top byte is used because the
            // low bits of such a generator repeat quickly.
            uint32_t seed = 12345;
            auto next = [&] { return uint8_t((seed = seed * 1103515245u + 12345u) >> 24); };
            // The row padding is filled with noise too, so a read past the visible width gives a
            // wrong colour instead of a harmless zero.
            for (auto* plane : {&y, &cb, &cr})
                for (uint8_t& v : *plane) v = next();
            YuvPlanes p{y.data(), cb.data(), cr.data(), stride, stride, shiftX, 0, full};
            std::vector<uint8_t> rgba(size_t(width * height * 4));
            YuvToRgba(p, width, height, rgba.data());
            // Video range spreads 219 luma steps and 224 chroma steps over 255, with black at 16;
            // full range needs neither gain nor offset. Chroma is centred on 128 in both.
            const double gain = full ? 1.0 : 255.0 / 219.0, offset = full ? 0 : 16,
                         chroma = full ? 1.0 : 255.0 / 224.0;
            for (int row = 0; row < height; ++row)
                for (int x = 0; x < width; ++x) {
                    ASSERT_LT(x >> shiftX, cWidth);
                    const double l = (y[size_t(row * stride + x)] - offset) * gain;
                    const double u = (cb[size_t(row * stride + (x >> shiftX))] - 128) * chroma;
                    const double v = (cr[size_t(row * stride + (x >> shiftX))] - 128) * chroma;
                    const double want[3] = {l + 1.402 * v, l - 0.344136 * u - 0.714136 * v, l + 1.772 * u};
                    for (int c = 0; c < 3; ++c) {
                        // Clamping comes before rounding because random samples often give colours
                        // outside 0 to 255, which must saturate rather than wrap when stored in a
                        // byte.
                        const int expected = int(std::lround(std::clamp(want[c], 0.0, 255.0)));
                        EXPECT_LE(std::abs(rgba[size_t((row * width + x) * 4 + c)] - expected), 1)
                            << "pixel " << x << "," << row << " channel " << c;
                    }
                    EXPECT_EQ(rgba[size_t((row * width + x) * 4 + 3)], 255);
                }
        }
}
