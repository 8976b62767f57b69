/*
 * Draws a texture, or the white fallback, as a single quad and reports a change when the texture
 * or uvRect differs from the captured one.
 */
#include "engine/ui/RawImage.h"

#include "engine/RectTransform.h"
#include "engine/render/Texture.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(RawImage)

Texture* RawImage::mainTexture() const {
    return texture ? texture.get() : WhiteTexture();
}

bool RawImage::SettingsChanged() const {
    return texture.get() != builtTexture || uvRect != builtUv;
}

void RawImage::CaptureSettings() {
    builtTexture = texture.get();
    builtUv = uvRect;
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const glm::vec2 mn = rt->RectMin();
    // uvRect holds origin and size, so (0.25, 0, 0.5, 1) samples u from 0.25 to 0.75.
    AddQuad(vh, mn, mn + rt->RectSize(), ToColor32(color), {uvRect.x, uvRect.y},
            {uvRect.x + uvRect.z, uvRect.y + uvRect.w});
}

}  // namespace eng
