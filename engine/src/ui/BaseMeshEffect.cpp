/*
 * Marks the vertices of the object's Graphic dirty whenever the effect turns on or off; without a
 * Graphic nothing happens.
 */
#include "engine/ui/BaseMeshEffect.h"

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(BaseMeshEffect)

Graphic* BaseMeshEffect::graphic() const {
    return GetComponent<Graphic>();
}

void BaseMeshEffect::OnEnable() {
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void BaseMeshEffect::OnDisable() {
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

}  // namespace eng
