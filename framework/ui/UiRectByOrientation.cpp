/*
 * Replaces a UI rectangle's layout once if the device reports a landscape screen, and otherwise
 * leaves it as authored. Awake calls Init, which guards against a second run and hands the
 * rectangle to UiRectLayout::ApplyTo.
 */
#include "framework/ui/UiRectByOrientation.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "framework/services/DeviceManager.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(UiRectByOrientation)

void UiRectLayout::Describe(eng::Fields<UiRectLayout>& f) {
    f.Field("anchorMin", &UiRectLayout::anchorMin)
        .Field("anchorMax", &UiRectLayout::anchorMax)
        .Field("pivot", &UiRectLayout::pivot)
        .Field("anchoredPosition", &UiRectLayout::anchoredPosition)
        .Field("sizeDelta", &UiRectLayout::sizeDelta)
        .Field("scale", &UiRectLayout::scale);
}

void UiRectLayout::ApplyTo(eng::RectTransform& rect) const {
    // Every field is written, including those left at their defaults: a layout with an untouched
    // sizeDelta makes the rectangle's size delta 100 by 100.
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = anchoredPosition;
    rect.sizeDelta = sizeDelta;
    // The uniform scale covers x and y only; z keeps its current value.
    rect.SetLocalScale(glm::vec3(scale, scale, rect.localScale().z));
}

void UiRectByOrientation::Describe(eng::Fields<UiRectByOrientation>& f) {
    f.Field("landscape", &UiRectByOrientation::landscape);
}

void UiRectByOrientation::Awake() {
    Init();
}

void UiRectByOrientation::Init() {
    if (initialized) return;
    // Set before the checks, so a missing rectangle is reported once and not tried again.
    initialized = true;
    eng::RectTransform* r = gameObject()->rectTransform();
    if (!r) {
        eng::Log::Warning("UiRectByOrientation: needs a UI rectangle. (" + name() + ")");
        return;
    }
    if (DeviceManager::Landscape()) landscape.ApplyTo(*r);
}

}  // namespace fw
