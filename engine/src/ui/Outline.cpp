/*
 * Hands the mesh to ApplyShadows with four diagonal offsets, so the signs of effectDistance don't
 * affect the set.
 */
#include "engine/ui/Outline.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(Outline)

void Outline::ModifyMesh(VertexHelper& vh) {
    if (!isActiveAndEnabled()) return;
    const glm::vec2 d = effectDistance;
    const glm::vec2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    ApplyShadows(vh, offsets, 4);
}

}  // namespace eng
