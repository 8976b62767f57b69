/*
 * Flattens the canvases' object trees into one vertex list, one index list and a run of batches to
 * draw in order. Collect walks each tree depth first, carrying the matrix, group state and clip
 * rectangle down, and adds a graphic before its children so that they draw over it. It also notes
 * the last opaque overlay rectangle that covers the screen, since batches before that one are
 * hidden by it.
 */
#include "engine/ui/UiDrawList.h"

#include "UiTraversal.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace eng {

namespace {
/// True when the four vertices from `first` on are an opaque axis-aligned rectangle over the screen.
bool CoversScreen(const std::vector<UIVertex>& v, size_t first, const glm::vec2& screen) {
    // Callers must test right after appending a graphic, while its vertices are still the tail of
    // the list.
    if (v.size() - first != 4) return false;
    glm::vec2 lo(v[first].position), hi(v[first].position);
    for (size_t i = first; i < v.size(); ++i) {
        if (v[i].color.w != 255) return false;
        lo = glm::min(lo, glm::vec2(v[i].position));
        hi = glm::max(hi, glm::vec2(v[i].position));
    }
    if (lo.x > 0 || lo.y > 0 || hi.x < screen.x || hi.y < screen.y) return false;
    // Every corner on the bounding box's corners: not turned or sheared.
    for (size_t i = first; i < v.size(); ++i) {
        const glm::vec2 p(v[i].position);
        if ((p.x != lo.x && p.x != hi.x) || (p.y != lo.y && p.y != hi.y)) return false;
    }
    return true;
}
}  // namespace

void UiDrawList::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    coversScreen = false;
    firstVisibleBatch = 0;
}

void UiDrawList::Collect() {
    Clear();
    EventSystem::CollectCanvases(canvases);
    // Every rectangle's size is read by its own matrix, its children's and its graphic's mesh.
    const RectTransform::LayoutPass pass;
    const glm::vec4 screen(0.0f, 0.0f, float(Screen::width()), float(Screen::height()));
    for (Canvas* c : canvases) {
        GameObject* root = c->gameObject();
        // The lambda receives itself as self in order to recurse. groups is a copy, so changes
        // made for one object do not leak to its siblings.
        auto visit = [&](auto&& self, GameObject* o, const glm::mat4& parent, ui_detail::GroupState groups,
                         const glm::vec4& clip) -> void {
            // Returning here leaves out the whole subtree, whereas a disabled graphic below only
            // skips itself.
            if (!o->IsAlive() || !o->activeSelf()) return;
            // The root's own transform is not applied: positions are relative to the canvas, and
            // CanvasToScreen does the rest.
            const glm::mat4 m = o == root ? glm::mat4(1) : parent * ui_detail::LocalMatrix(o->transform());
            groups = ui_detail::ApplyGroups(o, groups);
            for (auto& comp : o->Components()) {
                auto* g = dynamic_cast<Graphic*>(comp.get());
                if (!g || !g->IsAlive() || !g->enabled()) continue;
                // Has to come before mesh() and its counts are read, or they would describe the
                // previous state.
                g->UpdateGeometry();
                const glm::vec4 tint = g->tintColor * glm::vec4(1, 1, 1, groups.alpha);
                const VertexHelper& mesh = g->mesh();
                if (tint.w <= 0.0f || mesh.currentIndexCount() == 0 || clip.z <= 0.0f || clip.w <= 0.0f)
                    continue;
                // Most graphics are drawn untinted: their colours then go through as they are.
                const bool tinted = tint != glm::vec4(1.0f);
                // Both the offset for this mesh's indices and the length to roll back to if it
                // turns out to be clipped away.
                const uint32_t base = uint32_t(vertices.size());
                glm::vec2 lo(1e30f), hi(-1e30f);
                for (const UIVertex& v : mesh.Vertices()) {
                    const glm::vec4 p = m * glm::vec4(v.position, 1.0f);
                    UIVertex out = v;
                    out.position = glm::vec3(c->CanvasToScreen(glm::vec2(p)), p.z);
                    if (tinted) out.color = ToColor32(ToColor(v.color) * tint);
                    lo = glm::min(lo, glm::vec2(out.position));
                    hi = glm::max(hi, glm::vec2(out.position));
                    vertices.push_back(out);
                }
                // Wholly outside its mask: nothing of it would pass the scissor.
                if (clip != screen && !ui_detail::OverlapsClip(clip, lo, hi)) {
                    // Only vertices have been added so far, so shrinking that list undoes the
                    // graphic completely.
                    vertices.resize(base);
                    continue;
                }
                Texture* tex = g->mainTexture();
                // Only the latest batch can be extended, which preserves drawing order: textures
                // A, B, A make three batches, not two.
                if (batches.empty() || batches.back().texture != tex || batches.back().canvas != c ||
                    batches.back().clipRect != clip)
                    batches.push_back({tex, uint32_t(indices.size()), 0, clip, c});
                for (uint32_t i : mesh.Indices()) indices.push_back(base + i);
                batches.back().indexCount += uint32_t(mesh.currentIndexCount());
                // Limited to the white texture because vertex alpha says nothing about transparent
                // texels in another image. A later cover replaces an earlier one, and the batch
                // holding it is still drawn in full.
                if (c->renderMode == RenderMode::ScreenSpaceOverlay && tex == Graphic::WhiteTexture() &&
                    clip == screen && CoversScreen(vertices, base, glm::vec2(screen.z, screen.w))) {
                    coversScreen = true;
                    firstVisibleBatch = batches.size() - 1;
                }
            }
            // The mask narrows the clip for the children only; the object's own graphic above used
            // the inherited one.
            const glm::vec4 inner = ui_detail::ApplyMask(o, m, c, clip);
            for (size_t i = 0; i < o->Children().size(); ++i)
                self(self, o->Children()[i].get(), m, groups, inner);
        };
        visit(visit, root, glm::mat4(1), ui_detail::GroupState{}, screen);
    }
}

}  // namespace eng
