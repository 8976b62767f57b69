#include "engine/video/YuvToRgba.h"

#include <algorithm>

namespace eng {
namespace {

// Coefficients in 1/65536: luma gain, then Cr into red, Cb and Cr out of green, Cb into blue.
struct Coefficients {
    int yGain, yOffset, rCr, gCb, gCr, bCb;
};
constexpr Coefficients kFull{65536, 0, 91881, 22554, 46802, 116131};
constexpr Coefficients kVideo{76309, 16, 104597, 25675, 53279, 132201};

uint8_t Clamp(int v) {
    return uint8_t(std::clamp(v >> 16, 0, 255));
}

}  // namespace

void YuvToRgba(const YuvPlanes& in, int width, int height, uint8_t* rgba) {
    const Coefficients& k = in.fullRange ? kFull : kVideo;
    for (int row = 0; row < height; ++row) {
        const uint8_t* y = in.y + row * in.yStride;
        const uint8_t* cb = in.cb + (row >> in.chromaShiftY) * in.cStride;
        const uint8_t* cr = in.cr + (row >> in.chromaShiftY) * in.cStride;
        uint8_t* out = rgba + size_t(row) * size_t(width) * 4;
        for (int x = 0; x < width; ++x, out += 4) {
            const int luma = (int(y[x]) - k.yOffset) * k.yGain + (1 << 15);
            const int u = int(cb[x >> in.chromaShiftX]) - 128, v = int(cr[x >> in.chromaShiftX]) - 128;
            out[0] = Clamp(luma + k.rCr * v);
            out[1] = Clamp(luma - k.gCb * u - k.gCr * v);
            out[2] = Clamp(luma + k.bCb * u);
            out[3] = 255;
        }
    }
}

}  // namespace eng
