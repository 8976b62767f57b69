#pragma once
#include "engine/Transform.h"

namespace eng {

/// A UI rectangle laid out against its parent rectangle.
/// Canvas units; y up. offsetMin/offsetMax are the distances of the lower-left and upper-right
/// corners from their anchors; anchoredPosition is the pivot's offset from the anchors' reference
/// point; sizeDelta is the size beyond the anchors' span. The local position's x and y follow the
/// layout, its z is free.
class RectTransform : public Transform {
    DALGONA_COMPONENT(RectTransform, Transform)
  public:
    RectTransform() { isRect = true; }
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(const Vec2& v);
    void SetOffsetMax(const Vec2& v);

    /// The parent's rectangle size (the canvas size at the root of a UI tree).
    Vec2 ParentSize() const;
    /// The rectangle in its own local space: lower-left corner and size.
    Vec2 RectMin() const;
    Vec2 RectSize() const;
    /// Position of the pivot in the parent's local space, from the layout.
    Vec2 LayoutPosition() const;
    /// Writes the layout into the transform's local position (x, y); called before use.
    void ApplyLayout();
    /// The four corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec3 out[4]) const;
    /// Size used when this rectangle is a root (set by its canvas).
    Vec2 rootSize{0.0f, 0.0f};
};

}  // namespace eng
