#pragma once

namespace eng {

/// One of nine anchor points of a box, used to align text and grid content.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// Horizontal part of an anchor: 0 left, 0.5 centre, 1 right.
inline float AnchorX(TextAnchor a) {
    return float(int(a) % 3) * 0.5f;
}
/// Vertical part of an anchor measured from the top: 0 upper, 0.5 middle, 1 lower.
inline float AnchorYFromTop(TextAnchor a) {
    return float(int(a) / 3) * 0.5f;
}

}  // namespace eng
