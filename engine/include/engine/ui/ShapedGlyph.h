#pragma once
#include <cstdint>

namespace eng {

/// One glyph of shaped text, in visual order (left to right on screen). Offsets and the advance are
/// in pixels of the size it was shaped at, y up.
struct ShapedGlyph {
    /// Glyph id within its face.
    uint32_t glyph = 0;
    /// Which face of the font's chain drew it: 0 the font's own, above that a fallback.
    uint16_t face = 0;
    /// Index of the first code point it stands for (ligatures and marks share a cluster).
    uint32_t cluster = 0;
    /// How far the pen moves after it, kerning included.
    float advance = 0.0f;
    /// Where it sits relative to the pen (marks over their base, raised or lowered glyphs).
    float offsetX = 0.0f, offsetY = 0.0f;
};

}  // namespace eng
