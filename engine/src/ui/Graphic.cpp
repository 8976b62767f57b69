/*
 * Keeps a UI element's mesh in a vertex helper and rebuilds it only when something that shapes it
 * has changed. UpdateGeometry compares the current colour, size, pivot and settings with those of
 * the last build, then lets OnPopulateMesh write the base mesh and each active effect alter it.
 * Subclasses supply their own texture, settings comparison and mesh, while sharing AddQuad and the
 * white texture.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/render/Texture.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/Canvas.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(Graphic)

Texture* Graphic::WhiteTexture() {
    // Built on the first call and shared by every caller, so writing to its pixels would alter
    // every graphic that falls back to it.
    static Texture* white = [] {
        static Texture t;
        t.Resize(4, 4);
        std::fill(t.pixels.begin(), t.pixels.end(), uint8_t(255));
        t.path = "<white>";
        return &t;
    }();
    return white;
}

Texture* Graphic::mainTexture() const {
    return WhiteTexture();
}

RectTransform* Graphic::rectTransform() const {
    return gameObject() ? gameObject()->rectTransform() : nullptr;
}

Canvas* Graphic::canvas() const {
    return Canvas::FindRootCanvas(gameObject());
}

void Graphic::SetMaterialDirty() {
    // Also forces the next UpdateGeometry to rebuild, even if no compared value has changed.
    verticesDirty = true;
    materialDirtyAction.Invoke();
}

int Graphic::RegisterDirtyMaterialCallback(std::function<void()> callback, const Object* owner) {
    return materialDirtyAction.Add(std::move(callback), owner);
}

void Graphic::UnregisterDirtyMaterialCallback(int token) {
    materialDirtyAction.Remove(token);
}

bool Graphic::EffectsChanged() const {
    for (auto& c : gameObject()->Components()) {
        auto* e = dynamic_cast<BaseMeshEffect*>(c.get());
        if (e && e->IsAlive() && e->isActiveAndEnabled() && e->SettingsChanged()) return true;
    }
    return false;
}

bool Graphic::UpdateGeometry() {
    if (!gameObject()) return false;
    const RectTransform* rt = rectTransform();
    const glm::vec2 size = rt ? rt->RectSize() : glm::vec2(0.0f);
    const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    if (!verticesDirty && color == builtColor && size == builtSize && pivot == builtPivot &&
        !SettingsChanged() && !EffectsChanged())
        return false;
    // The compared values are stored before the mesh is built, so the next call returns false
    // unless something changes again.
    builtColor = color;
    builtSize = size;
    builtPivot = pivot;
    CaptureSettings();
    rebuilding = true;
    vertexHelper.Clear();
    OnPopulateMesh(vertexHelper);
    for (auto& c : gameObject()->Components()) {
        auto* e = dynamic_cast<BaseMeshEffect*>(c.get());
        if (!e || !e->IsAlive() || !e->isActiveAndEnabled()) continue;
        // Effects run in component order, each receiving the mesh left by the one before, so
        // reordering components can change the result.
        e->CaptureSettings();
        e->ModifyMesh(vertexHelper);
    }
    rebuilding = false;
    verticesDirty = false;
    ++rebuilds;
    return true;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const glm::vec2 mn = rt->RectMin();
    AddQuad(vh, mn, mn + rt->RectSize(), ToColor32(color), {0, 0}, {1, 1});
}

void Graphic::AddQuad(VertexHelper& vh, const glm::vec2& mn, const glm::vec2& mx, Color32 c,
                      const glm::vec2& uvMin, const glm::vec2& uvMax) {
    // Corners go clockwise from the top left. Positions have y up while v runs down, so the upper
    // edge mx.y takes uvMin.y.
    const UIVertex q[4] = {
        {{mn.x, mx.y, 0}, c, {uvMin.x, uvMin.y}},
        {{mx.x, mx.y, 0}, c, {uvMax.x, uvMin.y}},
        {{mx.x, mn.y, 0}, c, {uvMax.x, uvMax.y}},
        {{mn.x, mn.y, 0}, c, {uvMin.x, uvMax.y}},
    };
    vh.AddUIVertexQuad(q);
}

}  // namespace eng
