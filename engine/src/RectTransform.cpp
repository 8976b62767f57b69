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

Vec2 RectTransform::RectSize() const {
    if (!ParentRect(this) && rootSize != Vec2(0)) return rootSize;
    return ParentSize() * (anchorMax - anchorMin) + sizeDelta;
}

Vec2 RectTransform::RectMin() const {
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
    const Vec2 c[4] = {mn, {mn.x, mn.y + sz.y}, mn + sz, {mn.x + sz.x, mn.y}};
    for (int i = 0; i < 4; ++i) out[i] = Vec3(m * glm::vec4(c[i], 0, 1));
}

}  // namespace eng
