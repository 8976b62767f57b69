#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

/// Size of the next smaller mip level along one axis: halved, rounded down, never below 1.
constexpr int MipHalf(int size) {
    return size > 1 ? size / 2 : 1;
}

/// A rectangle of texels, [x0, x1) x [y0, y1), rows counted from the top.
struct TexelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

/// Levels of a full mip chain for a width x height image, the image itself included, down to 1x1.
int MipLevelCount(int width, int height);

/// Writes the next smaller level of an sRGB RGBA8 image (rows packed, 4 bytes a texel) into `out`,
/// which holds MipHalf(width) * MipHalf(height) * 4 bytes. Each output texel is the box filter of the
/// source area it covers (two texels an axis, three with fractional weights where the axis is odd).
/// Colour is averaged in linear light and weighted by alpha, so transparent texels lend no colour to
/// the edges of what is opaque; where every texel is transparent the colour is a plain average.
/// Alpha is averaged as it is.
void HalveSrgbRgba8(const uint8_t* pixels, int width, int height, uint8_t* out);
/// The same for the texels of `rect` of the next smaller level alone; the rest of `out` is left as it is.
void HalveSrgbRgba8(const uint8_t* pixels, int width, int height, uint8_t* out, const TexelRect& rect);

/// The texels of the next smaller level whose footprint overlaps `changed` texels of a width x height
/// level: what a change there makes stale below it.
TexelRect HalvedRect(const TexelRect& changed, int width, int height);

/// Every level below the base of a full chain, one after the other from the largest to 1x1, into
/// `chain` (resized; its capacity is reused). Level k (1-based) has MipHalf applied k times to each
/// axis. Empty when the base is already 1x1.
void BuildMipChain(const uint8_t* pixels, int width, int height, std::vector<uint8_t>& chain);

}  // namespace eng
