#include "engine/video/YuvToRgba.h"

#include <array>
#include <cstddef>

namespace eng {
namespace {

// The conversion by tables, one lookup per term, built once for each range: each term in 1/65536,
// rounded; the sum indexes a table that clamps it to 0-255.
struct Tables {
    std::array<int, 256> luma, redCr, greenCb, greenCr, blueCb;
};

constexpr int kClampOffset = 512;  // the sums run from about -280 to 540

Tables MakeTables(bool fullRange) {
    // Luma gain and offset, Cr into red, Cb and Cr out of green, Cb into blue (BT.601).
    const double gain = fullRange ? 1.0 : 255.0 / 219.0, offset = fullRange ? 0 : 16;
    const double chroma = fullRange ? 1.0 : 255.0 / 224.0;
    Tables t{};
    for (int i = 0; i < 256; ++i) {
        const double c = (i - 128) * chroma;
        t.luma[size_t(i)] = int((i - offset) * gain * 65536.0 + 32768.0);
        t.redCr[size_t(i)] = int(1.402 * c * 65536.0);
        t.greenCb[size_t(i)] = int(-0.344136 * c * 65536.0);
        t.greenCr[size_t(i)] = int(-0.714136 * c * 65536.0);
        t.blueCb[size_t(i)] = int(1.772 * c * 65536.0);
    }
    return t;
}

const std::array<uint8_t, 1536>& ClampTable() {
    static const std::array<uint8_t, 1536> table = [] {
        std::array<uint8_t, 1536> t{};
        for (int i = 0; i < 1536; ++i)
            t[size_t(i)] = uint8_t(i < kClampOffset ? 0 : i > kClampOffset + 255 ? 255 : i - kClampOffset);
        return t;
    }();
    return table;
}

}  // namespace

void YuvToRgba(const YuvPlanes& in, int width, int height, uint8_t* rgba) {
    static const Tables full = MakeTables(true), video = MakeTables(false);
    const Tables& t = in.fullRange ? full : video;
    const uint8_t* clamp = ClampTable().data() + kClampOffset;
    const int step = 1 << in.chromaShiftX;
    for (int row = 0; row < height; ++row) {
        const uint8_t* y = in.y + row * in.yStride;
        const uint8_t* cb = in.cb + (row >> in.chromaShiftY) * in.cStride;
        const uint8_t* cr = in.cr + (row >> in.chromaShiftY) * in.cStride;
        uint8_t* out = rgba + size_t(row) * size_t(width) * 4;
        // One chroma sample at a time, for the one or two luma samples it covers.
        for (int x = 0; x < width; x += step, ++cb, ++cr) {
            const int red = t.redCr[*cr], green = t.greenCb[*cb] + t.greenCr[*cr], blue = t.blueCb[*cb];
            const int end = x + step < width ? x + step : width;
            for (int i = x; i < end; ++i, out += 4) {
                const int luma = t.luma[y[i]];
                out[0] = clamp[(luma + red) >> 16];
                out[1] = clamp[(luma + green) >> 16];
                out[2] = clamp[(luma + blue) >> 16];
                out[3] = 255;
            }
        }
    }
}

}  // namespace eng
