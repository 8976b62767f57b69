/*
 * Picks one of four layout records by the device's screen class and writes its non-zero values
 * over the authored layout. Awake fetches the transforms and calls Init, which selects the record
 * and hands it to Apply.
 */
#include "framework/ui/ResolutionResolver.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "framework/services/DeviceManager.h"
#include "framework/ui/UiRectExtensions.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(ResolutionResolver)

void ResolutionResolver::Describe(eng::Fields<ResolutionResolver>& f) {
    f.Field("standard", &ResolutionResolver::standard)
        .Field("galaxy", &ResolutionResolver::galaxy)
        .Field("galaxyTab", &ResolutionResolver::galaxyTab)
        .Field("ipad", &ResolutionResolver::ipad);
}

void ResolutionResolver::Awake() {
    // Both references must be set before Init: Apply returns early without a transform, and the
    // initialized flag blocks another attempt.
    trans = transform();
    rectTrans = gameObject()->rectTransform();
    Init();
}

void ResolutionResolver::Init() {
    if (initialized) return;
    initialized = true;
    // The first matching class wins; when none matches, the layout stays as authored and
    // CurResolutionInfo() stays empty.
    if (DeviceManager::StandardScreen())
        Apply(standard);
    else if (DeviceManager::GalaxyScreen())
        Apply(galaxy);
    else if (DeviceManager::GalaxyTabScreen())
        Apply(galaxyTab);
    else if (DeviceManager::IpadScreen())
        Apply(ipad);
}

void ResolutionResolver::Pos(const glm::vec3& value) {
    if (eng::RectTransform* r = rectTrans.Get())
        r->anchoredPosition = glm::vec2(value);
    else if (eng::Transform* t = trans.Get())
        t->SetLocalPosition(value);
}

void ResolutionResolver::Apply(const ResolutionInfo& info) {
    curResolutionInfo = info;
    eng::RectTransform* r = rectTrans.Get();
    eng::Transform* t = trans.Get();
    if (!t) return;
    if (info.Pos.x != 0.0f || info.Pos.y != 0.0f) {
        // Starting from the current position lets one axis be overridden alone: a record of (0,
        // 40) over a current (12, 5) gives (12, 40).
        glm::vec2 p = r ? r->anchoredPosition : glm::vec2(t->localPosition());
        if (info.Pos.x != 0.0f) p.x = info.Pos.x;
        if (info.Pos.y != 0.0f) p.y = info.Pos.y;
        Pos(glm::vec3(p, 0.0f));
    }
    if (info.Scale != 0.0f) t->SetLocalScale(glm::vec3(info.Scale));
    // A plain transform is finished here, as size and insets are applied to a UI rectangle only.
    if (!r) return;
    if (info.Size.x != 0.0f || info.Size.y != 0.0f) {
        glm::vec2 s = r->sizeDelta;
        if (info.Size.x != 0.0f) s.x = info.Size.x;
        if (info.Size.y != 0.0f) s.y = info.Size.y;
        r->sizeDelta = s;
    }
    // Each inset is tested separately, and since 0 means "keep", a record cannot ask for an inset
    // of exactly 0.
    if (info.OffsetHorizontal.x != 0.0f) UiRectExtensions::Left(*r, info.OffsetHorizontal.x);
    if (info.OffsetHorizontal.y != 0.0f) UiRectExtensions::Right(*r, info.OffsetHorizontal.y);
    if (info.OffsetVertical.x != 0.0f) UiRectExtensions::Top(*r, info.OffsetVertical.x);
    if (info.OffsetVertical.y != 0.0f) UiRectExtensions::Bottom(*r, info.OffsetVertical.y);
}

}  // namespace fw
