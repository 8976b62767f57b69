#pragma once
#include <cstdint>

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

    /// While one is alive, each rectangle's size is worked out once and kept, so a walk down a UI tree
    /// costs one step per rectangle; without one every size is recomputed from the root (a walk over
    /// a deep chain then costs the square of its depth). A rectangle whose own values or parent changed
    /// since its size was kept is laid out again; what lies below it and was already read keeps the
    /// earlier size until the next pass, so a walk changes a rectangle only before reading below it.
    /// Passes nest; the outermost one starts afresh.
    class LayoutPass {
      public:
        LayoutPass();
        ~LayoutPass();
        LayoutPass(const LayoutPass&) = delete;
        LayoutPass& operator=(const LayoutPass&) = delete;
    };
    /// How many sizes were worked out rather than taken from a pass (tests and benchmarks count the
    /// layout's work with it).
    static std::uint64_t SizeComputations() { return sizeComputations; }

  private:
    /// The size from the parent's (or the root size), computed afresh.
    Vec2 ComputeSize(const RectTransform* parentRect) const;
    /// What a pass keeps of one rectangle: the size and the values it was worked out from.
    struct KeptSize {
        std::uint32_t pass = 0;
        const RectTransform* parent = nullptr;
        Vec2 anchorMin{0.0f}, anchorMax{0.0f}, sizeDelta{0.0f}, rootSize{0.0f}, size{0.0f};
    };
    mutable KeptSize kept;
    static inline int openPasses = 0;
    static inline std::uint32_t currentPass = 0;
    static inline std::uint64_t sizeComputations = 0;
};

}  // namespace eng
