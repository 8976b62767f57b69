/*
 * Sets a rectangle's edges one at a time by rewriting one component of an offset and reading the
 * other back unchanged.
 */
#include "framework/ui/UiRectExtensions.h"

namespace fw {

eng::RectTransform& UiRectExtensions::Left(eng::RectTransform& rt, float x) {
    rt.SetOffsetMin({x, rt.offsetMin().y});
    return rt;
}

eng::RectTransform& UiRectExtensions::Right(eng::RectTransform& rt, float x) {
    // The max corner's offset points outwards, so an inward inset is negated: 20 is stored as -20.
    rt.SetOffsetMax({-x, rt.offsetMax().y});
    return rt;
}

eng::RectTransform& UiRectExtensions::Top(eng::RectTransform& rt, float y) {
    rt.SetOffsetMax({rt.offsetMax().x, -y});
    return rt;
}

eng::RectTransform& UiRectExtensions::Bottom(eng::RectTransform& rt, float y) {
    rt.SetOffsetMin({rt.offsetMin().x, y});
    return rt;
}

void UiRectExtensions::SetPosZ(eng::RectTransform& rt, float z) {
    eng::Vec3 p = rt.localPosition();
    p.z = z;
    rt.SetLocalPosition(p);
}

void UiRectExtensions::SetFullScreen(eng::RectTransform& rt) {
    // The anchors go first because the offsets are measured from them; zero offsets then match the
    // parent's edges.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    Left(rt, 0);
    Top(rt, 0);
    Right(rt, 0);
    Bottom(rt, 0);
    rt.anchoredPosition = {0, 0};
    SetPosZ(rt, 0);
    rt.SetLocalScale({1, 1, 1});
    // The identity rotation, with w first.
    rt.SetLocalRotation(eng::Quat(1, 0, 0, 0));
}

}  // namespace fw
