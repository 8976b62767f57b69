#include "engine/render/Mipmaps.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

namespace {

double SrgbToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

/// Conversions between 8-bit sRGB and linear light. Encoding rounds exactly as round(encode(x) * 255)
/// would: a coarse table picks the code at the start of the value's bucket and the threshold to the
/// next code settles the rest. Buckets are narrower than the gap between any two neighbouring codes
/// (the gap is smallest in the darks, 1 / (255 * 12.92) > 1 / 4096), so one step is always enough.
struct SrgbTables {
    static constexpr int kBuckets = 4096;
    float toLinear[256];
    /// The linear value from which code k + 1 is nearer than code k; none past 255.
    float upper[256];
    uint8_t start[kBuckets];

    SrgbTables() {
        for (int i = 0; i < 256; ++i) toLinear[i] = float(SrgbToLinear(i / 255.0));
        for (int k = 0; k < 255; ++k) upper[k] = float(SrgbToLinear((k + 0.5) / 255.0));
        upper[255] = std::numeric_limits<float>::infinity();
        int code = 0;
        for (int b = 0; b < kBuckets; ++b) {
            const float low = float(b) / kBuckets;
            while (code < 255 && low >= upper[code]) ++code;
            start[b] = uint8_t(code);
        }
    }

    uint8_t Encode(float linear) const {
        const float x = linear > 0 ? std::min(linear, 1.0f) : 0.0f;
        const int code = start[std::min(kBuckets - 1, int(x * kBuckets))];
        return uint8_t(code + (x >= upper[code]));
    }
};

const SrgbTables& Tables() {
    static const SrgbTables tables;
    return tables;
}

/// The source texels one output texel covers along an axis and their share of it: the box filter of
/// the output's footprint, which straddles three texels when the axis has an odd length.
struct Taps {
    int first = 0;
    int count = 0;
    float weight[3] = {};
};

Taps AxisTaps(int size, int i) {
    Taps t;
    if (size == 1) {
        t.count = 1;
        t.weight[0] = 1;
    } else if (size % 2 == 0) {
        t.first = 2 * i;
        t.count = 2;
        t.weight[0] = t.weight[1] = 0.5f;
    } else {
        const int half = size / 2;
        const float n = float(size);
        t.first = 2 * i;
        t.count = 3;
        t.weight[0] = float(half - i) / n;
        t.weight[1] = float(half) / n;
        t.weight[2] = float(i + 1) / n;
    }
    return t;
}

}  // namespace

int MipLevelCount(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    int levels = 1;
    while (width > 1 || height > 1) {
        width = MipHalf(width);
        height = MipHalf(height);
        ++levels;
    }
    return levels;
}

namespace {

void Store(const SrgbTables& tables, const float weighted[3], float alpha, uint8_t* o) {
    const float inv = 1.0f / alpha;
    for (int c = 0; c < 3; ++c) o[c] = tables.Encode(weighted[c] * inv);
    o[3] = uint8_t(std::min(255.0f, alpha * 255.0f + 0.5f));
}

/// The plain mean of the footprint's colour, for a footprint that is wholly transparent.
void StoreClear(const SrgbTables& tables, const uint8_t* pixels, size_t stride, const Taps& tx,
                const Taps& ty, uint8_t* o) {
    float plain[3] = {};
    for (int j = 0; j < ty.count; ++j) {
        const uint8_t* row = pixels + size_t(ty.first + j) * stride + size_t(tx.first) * 4;
        for (int i = 0; i < tx.count; ++i) {
            const float w = ty.weight[j] * tx.weight[i];
            for (int c = 0; c < 3; ++c) plain[c] += w * tables.toLinear[row[i * 4 + c]];
        }
    }
    for (int c = 0; c < 3; ++c) o[c] = tables.Encode(plain[c]);
    o[3] = 0;
}

}  // namespace

void HalveSrgbRgba8(const uint8_t* pixels, int width, int height, uint8_t* out) {
    HalveSrgbRgba8(pixels, width, height, out, TexelRect{0, 0, MipHalf(width), MipHalf(height)});
}

void HalveSrgbRgba8(const uint8_t* pixels, int width, int height, uint8_t* out, const TexelRect& rect) {
    const SrgbTables& tables = Tables();
    const float* lin = tables.toLinear;
    constexpr float kAlpha = 1.0f / 255.0f;
    const int outW = MipHalf(width), outH = MipHalf(height);
    const int x0 = std::max(0, rect.x0), x1 = std::min(outW, rect.x1);
    const int y0 = std::max(0, rect.y0), y1 = std::min(outH, rect.y1);
    const size_t stride = size_t(width) * 4;
    const bool evenFootprints = width % 2 == 0 && height % 2 == 0;
    for (int y = y0; y < y1; ++y) {
        const Taps ty = AxisTaps(height, y);
        uint8_t* o = out + (size_t(y) * size_t(outW) + size_t(x0)) * 4;
        if (evenFootprints) {
            // The common case (power-of-two art and the glyph atlas): four texels of equal weight.
            const uint8_t* r0 = pixels + size_t(2 * y) * stride + size_t(x0) * 8;
            const uint8_t* r1 = r0 + stride;
            for (int x = x0; x < x1; ++x, r0 += 8, r1 += 8, o += 4) {
                const int alphaSum = r0[3] + r0[7] + r1[3] + r1[7];
                if (alphaSum == 0) {
                    // Wholly clear (most of a glyph atlas): a plain mean, which is the colour itself
                    // when the four agree.
                    for (int c = 0; c < 3; ++c) {
                        const uint8_t v = r0[c];
                        o[c] = v == r0[4 + c] && v == r1[c] && v == r1[4 + c]
                                   ? v
                                   : tables.Encode((lin[v] + lin[r0[4 + c]] + lin[r1[c]] + lin[r1[4 + c]]) *
                                                   0.25f);
                    }
                    o[3] = 0;
                    continue;
                }
                const float a0 = float(r0[3]), a1 = float(r0[7]), a2 = float(r1[3]), a3 = float(r1[7]);
                float weighted[3];
                for (int c = 0; c < 3; ++c)
                    weighted[c] =
                        (a0 * lin[r0[c]] + a1 * lin[r0[4 + c]] + a2 * lin[r1[c]] + a3 * lin[r1[4 + c]]) *
                        (0.25f * kAlpha);
                Store(tables, weighted, float(alphaSum) * (0.25f * kAlpha), o);
            }
            continue;
        }
        for (int x = x0; x < x1; ++x, o += 4) {
            const Taps tx = AxisTaps(width, x);
            float weighted[3] = {};
            float alpha = 0;
            for (int j = 0; j < ty.count; ++j) {
                const uint8_t* row = pixels + size_t(ty.first + j) * stride + size_t(tx.first) * 4;
                for (int i = 0; i < tx.count; ++i) {
                    const uint8_t* p = row + size_t(i) * 4;
                    const float wa = ty.weight[j] * tx.weight[i] * float(p[3]) * kAlpha;
                    for (int c = 0; c < 3; ++c) weighted[c] += wa * lin[p[c]];
                    alpha += wa;
                }
            }
            if (alpha > 0)
                Store(tables, weighted, alpha, o);
            else
                StoreClear(tables, pixels, stride, tx, ty, o);
        }
    }
}

namespace {
/// The outputs along one axis whose taps reach source texels [first, end).
void HalvedSpan(int size, int first, int end, int& outFirst, int& outEnd) {
    const int outSize = MipHalf(size);
    if (size == 1) {
        outFirst = 0;
        outEnd = 1;
        return;
    }
    // Output i reads 2i, 2i + 1 and, on an odd axis, 2i + 2.
    outFirst = size % 2 == 0 ? first / 2 : std::max(0, (first - 1) / 2);
    outEnd = std::min(outSize, (end - 1) / 2 + 1);
}
}  // namespace

TexelRect HalvedRect(const TexelRect& changed, int width, int height) {
    const TexelRect in{std::max(0, changed.x0), std::max(0, changed.y0), std::min(width, changed.x1),
                       std::min(height, changed.y1)};
    if (in.Empty()) return {};
    TexelRect r;
    HalvedSpan(width, in.x0, in.x1, r.x0, r.x1);
    HalvedSpan(height, in.y0, in.y1, r.y0, r.y1);
    return r;
}

void BuildMipChain(const uint8_t* pixels, int width, int height, std::vector<uint8_t>& chain) {
    chain.clear();
    if (width <= 0 || height <= 0) return;
    size_t total = 0;
    for (int w = width, h = height; w > 1 || h > 1;) {
        w = MipHalf(w);
        h = MipHalf(h);
        total += size_t(w) * size_t(h) * 4;
    }
    chain.resize(total);
    const uint8_t* src = pixels;
    size_t offset = 0;
    for (int w = width, h = height; w > 1 || h > 1;) {
        uint8_t* dst = chain.data() + offset;
        HalveSrgbRgba8(src, w, h, dst);
        w = MipHalf(w);
        h = MipHalf(h);
        offset += size_t(w) * size_t(h) * 4;
        src = dst;
    }
}

}  // namespace eng
