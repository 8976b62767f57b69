#include "engine/video/YuvToRgba.h"

#include <array>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// Eight pixels whose chroma is halved in width, four chroma samples for them, in single precision:
// the same conversion as the tables to within one level, four times as fast.
struct Sse2Row {
    __m128 gain, offset, redCr, greenCb, greenCr, blueCb;

    explicit Sse2Row(bool fullRange) {
        const float chroma = fullRange ? 1.0f : 255.0f / 224.0f;
        gain = _mm_set1_ps(fullRange ? 1.0f : 255.0f / 219.0f);
        offset = _mm_set1_ps(fullRange ? 0.0f : 16.0f);
        redCr = _mm_set1_ps(1.402f * chroma);
        greenCb = _mm_set1_ps(-0.344136f * chroma);
        greenCr = _mm_set1_ps(-0.714136f * chroma);
        blueCb = _mm_set1_ps(1.772f * chroma);
    }
    static __m128 Low(__m128i bytes16) {
        return _mm_cvtepi32_ps(_mm_unpacklo_epi16(bytes16, _mm_setzero_si128()));
    }
    static __m128 High(__m128i bytes16) {
        return _mm_cvtepi32_ps(_mm_unpackhi_epi16(bytes16, _mm_setzero_si128()));
    }
    // One channel of the eight pixels, rounded, as eight 16-bit values.
    static __m128i Channel(__m128 l0, __m128 l1, __m128 c0, __m128 c1) {
        return _mm_packs_epi32(_mm_cvtps_epi32(_mm_add_ps(l0, c0)), _mm_cvtps_epi32(_mm_add_ps(l1, c1)));
    }
    void Eight(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* out) const {
        const __m128i zero = _mm_setzero_si128(), centre = _mm_set1_epi16(128);
        const __m128i y16 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(y)), zero);
        int cb4, cr4;
        std::memcpy(&cb4, cb, 4);
        std::memcpy(&cr4, cr, 4);
        // Each chroma sample twice, for the two luma samples it covers; centred on zero.
        __m128i u = _mm_cvtsi32_si128(cb4), v = _mm_cvtsi32_si128(cr4);
        u = _mm_sub_epi16(_mm_unpacklo_epi8(_mm_unpacklo_epi8(u, u), zero), centre);
        v = _mm_sub_epi16(_mm_unpacklo_epi8(_mm_unpacklo_epi8(v, v), zero), centre);
        const __m128 l0 = _mm_mul_ps(_mm_sub_ps(Low(y16), offset), gain);
        const __m128 l1 = _mm_mul_ps(_mm_sub_ps(High(y16), offset), gain);
        const __m128 u0 = SignedLow(u), u1 = SignedHigh(u), v0 = SignedLow(v), v1 = SignedHigh(v);
        const __m128i r = Channel(l0, l1, _mm_mul_ps(v0, redCr), _mm_mul_ps(v1, redCr));
        const __m128i g = Channel(l0, l1, _mm_add_ps(_mm_mul_ps(u0, greenCb), _mm_mul_ps(v0, greenCr)),
                                  _mm_add_ps(_mm_mul_ps(u1, greenCb), _mm_mul_ps(v1, greenCr)));
        const __m128i b = Channel(l0, l1, _mm_mul_ps(u0, blueCb), _mm_mul_ps(u1, blueCb));
        // Saturated to bytes, then interleaved: r g b 255 for each pixel.
        const __m128i rg = _mm_unpacklo_epi8(_mm_packus_epi16(r, zero), _mm_packus_epi16(g, zero));
        const __m128i ba = _mm_unpacklo_epi8(_mm_packus_epi16(b, zero), _mm_set1_epi8(char(255)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(rg, ba));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi16(rg, ba));
    }
    // Signed 16-bit lanes to floats.
    static __m128 SignedLow(__m128i v) {
        return _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16));
    }
    static __m128 SignedHigh(__m128i v) {
        return _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16));
    }
};
#endif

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
        int x = 0;
#if defined(__SSE2__)
        if (in.chromaShiftX == 1) {
            static const Sse2Row fullRow(true), videoRow(false);
            const Sse2Row& simd = in.fullRange ? fullRow : videoRow;
            for (; x + 8 <= width; x += 8, cb += 4, cr += 4, out += 32) simd.Eight(y + x, cb, cr, out);
        }
#endif
        // One chroma sample at a time, for the one or two luma samples it covers.
        for (; x < width; x += step, ++cb, ++cr) {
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
