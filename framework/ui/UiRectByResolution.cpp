/*
 * Adjusts a UI rectangle once to suit the screen's class. Awake takes the rectangle and calls
 * Init, which picks the first matching class, packs that class's five fields into a ResolutionInfo
 * and passes them to Apply. Apply treats each zero as "keep what is there", so a class needs
 * values only for what differs from the authored rectangle. If no class matches, nothing changes.
 */
#include "framework/ui/UiRectByResolution.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "framework/services/DeviceManager.h"
#include "framework/ui/ResolutionInfo.h"
#include "framework/ui/UiRectExtensions.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(UiRectByResolution)

void UiRectByResolution::Describe(eng::Fields<UiRectByResolution>& f) {
    using U = UiRectByResolution;
    f.Field("posStandard", &U::posStandard)
        .Field("scaleStandard", &U::scaleStandard)
        .Field("sizeStandard", &U::sizeStandard)
        .Field("offsetHorizontalStandard", &U::offsetHorizontalStandard)
        .Field("offsetVerticalStandard", &U::offsetVerticalStandard)
        .Field("posGalaxy", &U::posGalaxy)
        .Field("scaleGalaxy", &U::scaleGalaxy)
        .Field("sizeGalaxy", &U::sizeGalaxy)
        .Field("offsetHorizontalGalaxy", &U::offsetHorizontalGalaxy)
        .Field("offsetVerticalGalaxy", &U::offsetVerticalGalaxy)
        .Field("posGalaxyTab", &U::posGalaxyTab)
        .Field("scaleGalaxyTab", &U::scaleGalaxyTab)
        .Field("sizeGalaxyTab", &U::sizeGalaxyTab)
        .Field("offsetHorizontalGalaxyTab", &U::offsetHorizontalGalaxyTab)
        .Field("offsetVerticalGalaxyTab", &U::offsetVerticalGalaxyTab)
        .Field("posIpad", &U::posIpad)
        .Field("scaleIpad", &U::scaleIpad)
        .Field("sizeIpad", &U::sizeIpad)
        .Field("offsetHorizontalIpad", &U::offsetHorizontalIpad)
        .Field("offsetVerticalIpad", &U::offsetVerticalIpad);
}

void UiRectByResolution::Awake() {
    // Must come before Init: Apply does nothing without the rectangle, and Init would already have
    // marked itself done.
    rectTrans = gameObject()->rectTransform();
    Init();
}

void UiRectByResolution::Init() {
    if (initialized) return;
    initialized = true;
    // The braces fill ResolutionInfo by position, so each branch keeps the order position, scale,
    // size, horizontal and vertical insets. By the ranges in the header, a 16:9 screen (about
    // 1.78) takes the standard values and a 4:3 one (about 1.33) the ipad values.
    if (DeviceManager::StandardScreen())
        Apply({posStandard, scaleStandard, sizeStandard, offsetHorizontalStandard, offsetVerticalStandard});
    else if (DeviceManager::GalaxyScreen())
        Apply({posGalaxy, scaleGalaxy, sizeGalaxy, offsetHorizontalGalaxy, offsetVerticalGalaxy});
    else if (DeviceManager::GalaxyTabScreen())
        Apply({posGalaxyTab, scaleGalaxyTab, sizeGalaxyTab, offsetHorizontalGalaxyTab,
               offsetVerticalGalaxyTab});
    else if (DeviceManager::IpadScreen())
        Apply({posIpad, scaleIpad, sizeIpad, offsetHorizontalIpad, offsetVerticalIpad});
}

void UiRectByResolution::Apply(const ResolutionInfo& info) {
    eng::RectTransform* r = rectTrans.Get();
    if (!r) return;
    // Each axis is judged separately: a Pos of (0, 40) moves y to 40 and keeps the authored x.
    // Negative values count as set.
    if (info.Pos.x != 0.0f || info.Pos.y != 0.0f) {
        if (info.Pos.x != 0.0f) r->anchoredPosition.x = info.Pos.x;
        if (info.Pos.y != 0.0f) r->anchoredPosition.y = info.Pos.y;
    }
    // Applied to all three axes, z included, unlike UiRectLayout::ApplyTo.
    if (info.Scale != 0.0f) r->SetLocalScale(glm::vec3(info.Scale));
    if (info.Size.x != 0.0f) r->sizeDelta.x = info.Size.x;
    if (info.Size.y != 0.0f) r->sizeDelta.y = info.Size.y;
    // In OffsetHorizontal x is the left inset and y the right; in OffsetVertical x is the top and
    // y the bottom. They are written after position and size, so an inset has the last word on its
    // edge.
    if (info.OffsetHorizontal.x != 0.0f) UiRectExtensions::Left(*r, info.OffsetHorizontal.x);
    if (info.OffsetHorizontal.y != 0.0f) UiRectExtensions::Right(*r, info.OffsetHorizontal.y);
    if (info.OffsetVertical.x != 0.0f) UiRectExtensions::Top(*r, info.OffsetVertical.x);
    if (info.OffsetVertical.y != 0.0f) UiRectExtensions::Bottom(*r, info.OffsetVertical.y);
}

}  // namespace fw
