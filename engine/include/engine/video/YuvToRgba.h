#pragma once
#include <cstdint>

namespace eng {

/// One planar Y'CbCr picture as a decoder hands it out: a luma plane and two chroma planes whose
/// width and height are the luma's shifted right by chromaShiftX and chromaShiftY (1 and 1 for 4:2:0).
struct YuvPlanes {
    const uint8_t* y = nullptr;
    const uint8_t* cb = nullptr;
    const uint8_t* cr = nullptr;
    int yStride = 0;
    int cStride = 0;
    int chromaShiftX = 0;
    int chromaShiftY = 0;
    /// Levels 0-255 (JPEG's) rather than video's 16-235 luma and 16-240 chroma.
    bool fullRange = false;
};

/// Converts a width x height picture to opaque RGBA of the same size with BT.601 coefficients, each
/// chroma sample covering the luma samples it was taken from. The video player's own path for the
/// pictures of Motion JPEG and the common planar formats, so that FFmpeg's scaling library is loaded
/// only for a picture that needs scaling or another format.
void YuvToRgba(const YuvPlanes& in, int width, int height, uint8_t* rgba);

}  // namespace eng
