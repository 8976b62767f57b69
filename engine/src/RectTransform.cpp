/*
 * Works out the size, position and corners of UI rectangles from their anchors, pivot and parent
 * rectangle. RectSize climbs through the parents, and the position and corner methods build on it;
 * ApplyLayout stores the outcome in the local position. While a LayoutPass is open, RectSize
 * reuses a kept size as long as the rectangle's own inputs and its parent are the same.
 */
#include "engine/RectTransform.h"

#include "engine/GameObject.h"

namespace eng {

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition - sizeDelta * pivot;
}
Vec2 RectTransform::offsetMax() const {
    return anchoredPosition + sizeDelta * (Vec2(1) - pivot);
}

void RectTransform::SetOffsetMin(const Vec2& value) {
    // Moves the min edge and leaves the max edge in place. With size 100, pivot 0.25 and position
    // 10 the edges are -15 and 85; setting min to 5 gives offset 20, size 80 and position 25, so
    // the edges become 5 and 85.
    const Vec2 offset = value - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (Vec2(1) - pivot);
}

void RectTransform::SetOffsetMax(const Vec2& value) {
    const Vec2 offset = value - offsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
}

namespace {
const RectTransform* ParentRect(const RectTransform* rt) {
    Transform* p = rt->parent();
    return p ? dynamic_cast<const RectTransform*>(p) : nullptr;
}
}  // namespace

Vec2 RectTransform::ParentSize() const {
    if (const RectTransform* p = ParentRect(this)) return p->RectSize();
    return rootSize;
}

// Passes may nest: just the outermost one advances currentPass, so inner passes share its kept
// sizes.
RectTransform::LayoutPass::LayoutPass() {
    // A kept size belongs to one pass: the first pass after others starts with none kept.
    if (openPasses++ == 0) ++currentPass;
}

RectTransform::LayoutPass::~LayoutPass() {
    --openPasses;
}

Vec2 RectTransform::ComputeSize(const RectTransform* parentRect) const {
    ++sizeComputations;
    if (!parentRect && rootSize != Vec2(0)) return rootSize;
    const Vec2 parentSize = parentRect ? parentRect->RectSize() : rootSize;
    // Anchors at 0.25 and 0.75 in a parent 400 wide, with sizeDelta 20, give 400 * 0.5 + 20 = 220.
    return parentSize * (anchorMax - anchorMin) + sizeDelta;
}

Vec2 RectTransform::RectSize() const {
    const RectTransform* p = ParentRect(this);
    if (openPasses == 0) return ComputeSize(p);
    // The key does not include the parent's size, so ancestors must not be resized while a pass is
    // open.
    if (kept.pass == currentPass && kept.parent == p && kept.anchorMin == anchorMin &&
        kept.anchorMax == anchorMax && kept.sizeDelta == sizeDelta && kept.rootSize == rootSize)
        return kept.size;
    const Vec2 size = ComputeSize(p);
    kept = {currentPass, p, anchorMin, anchorMax, sizeDelta, rootSize, size};
    return size;
}

Vec2 RectTransform::RectMin() const {
    // The local origin is the pivot, so the min corner lies at minus the pivot's share of the
    // size.
    return -pivot * RectSize();
}

Vec2 RectTransform::LayoutPosition() const {
    const RectTransform* p = ParentRect(this);
    if (!p) return Vec2(localPos.x, localPos.y);  // a root rectangle is placed by its canvas
    const Vec2 parentMin = p->RectMin();
    const Vec2 parentSize = p->RectSize();
    const Vec2 anchorRef = anchorMin + (anchorMax - anchorMin) * pivot;
    return parentMin + parentSize * anchorRef + anchoredPosition;
}

void RectTransform::ApplyLayout() {
    const Vec2 p = LayoutPosition();
    localPos.x = p.x;
    localPos.y = p.y;
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    const Vec2 mn = RectMin();
    const Vec2 sz = RectSize();
    const glm::mat4 m = localToWorldMatrix();
    // Order: min corner, then max y at min x, the max corner, and max x at min y.
    const Vec2 c[4] = {mn, {mn.x, mn.y + sz.y}, mn + sz, {mn.x + sz.x, mn.y}};
    for (int i = 0; i < 4; ++i) out[i] = Vec3(m * glm::vec4(c[i], 0, 1));
}

}  // namespace eng
