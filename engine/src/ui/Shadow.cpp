/*
 * Draws a tinted, shifted copy of a graphic's mesh behind the mesh itself. ModifyMesh passes one
 * offset to ApplyShadows, which can lay down several copies. SettingsChanged compares the live
 * settings with those CaptureSettings last stored.
 */
#include "engine/ui/Shadow.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(Shadow)

bool Shadow::SettingsChanged() const {
    return effectColor != usedColor || effectDistance != usedDistance || useGraphicAlpha != usedAlpha;
}

void Shadow::CaptureSettings() {
    usedColor = effectColor;
    usedDistance = effectDistance;
    usedAlpha = useGraphicAlpha;
}

void Shadow::ApplyShadows(VertexHelper& vh, const glm::vec2* offsets, int copies) const {
    auto& verts = vh.Vertices();
    auto& idx = vh.Indices();
    const size_t n = verts.size();
    const size_t m = idx.size();
    const size_t k = size_t(copies);
    // Layout after: k tinted copies, then the original mesh, so the copies draw first (behind).
    verts.resize(n * (k + 1));
    idx.resize(m * (k + 1));
    // The original moves to the end first, because copy 0 is then written over its old place.
    for (size_t i = n; i-- > 0;) verts[k * n + i] = verts[i];
    const Color32 tint = ToColor32(effectColor);
    for (size_t j = 0; j < k; ++j)
        for (size_t i = 0; i < n; ++i) {
            UIVertex v = verts[k * n + i];
            v.position.x += offsets[j].x;
            v.position.y += offsets[j].y;
            Color32 c = tint;
            // Multiplies the alphas, rounding to nearest: 128 and 128 give (16384 + 127) / 255 =
            // 64.
            if (useGraphicAlpha) c.w = uint8_t((int(c.w) * int(v.color.w) + 127) / 255);
            v.color = c;
            verts[j * n + i] = v;
        }
    // Block 0 already points at copy 0. For a quad with one copy, indices 6 to 11 become the first
    // six plus 4.
    for (size_t j = k; j > 0; --j)
        for (size_t i = 0; i < m; ++i) idx[j * m + i] = idx[i] + uint32_t(j * n);
}

void Shadow::ModifyMesh(VertexHelper& vh) {
    if (!isActiveAndEnabled()) return;
    ApplyShadows(vh, &effectDistance, 1);
}

}  // namespace eng
