#pragma once
#include "engine/RectTransform.h"

namespace fw {

/// Edge insets of stretched UI rectangles and filling the parent. Insets are positive inwards.
class UiRectExtensions {
  public:
    /// Left inset: offset-min x = x. Returns rt for chaining.
    static eng::RectTransform& Left(eng::RectTransform& rt, float x);
    /// Right inset: offset-max x = -x. Returns rt for chaining.
    static eng::RectTransform& Right(eng::RectTransform& rt, float x);
    /// Top inset: offset-max y = -y. Returns rt for chaining.
    static eng::RectTransform& Top(eng::RectTransform& rt, float y);
    /// Bottom inset: offset-min y = y. Returns rt for chaining.
    static eng::RectTransform& Bottom(eng::RectTransform& rt, float y);
    /// Sets the local position's z, keeping the layout's x and y.
    static void SetPosZ(eng::RectTransform& rt, float z);
    /// Makes rt cover its parent exactly, at z 0, unscaled and unrotated.
    static void SetFullScreen(eng::RectTransform& rt);
};

}  // namespace fw
