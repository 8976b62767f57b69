#include "engine/ui/UiDrawList.h"

#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "UiTraversal.h"

namespace eng {

void UiDrawList::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
}

void UiDrawList::Collect() {
    Clear();
    EventSystem::CollectCanvases(canvases);
    const glm::vec4 screen(0.0f, 0.0f, float(Screen::width()), float(Screen::height()));
    for (Canvas* c : canvases) {
        GameObject* root = c->gameObject();
        auto visit = [&](auto&& self, GameObject* o, const glm::mat4& parent, ui_detail::GroupState groups) -> void {
            if (!o->IsAlive() || !o->activeSelf()) return;
            const glm::mat4 m = o == root ? glm::mat4(1) : parent * ui_detail::LocalMatrix(o->transform());
            groups = ui_detail::ApplyGroups(o, groups);
            for (auto& comp : o->Components()) {
                auto* g = dynamic_cast<Graphic*>(comp.get());
                if (!g || !g->IsAlive() || !g->enabled()) continue;
                g->UpdateGeometry();
                const glm::vec4 tint = g->tintColor * glm::vec4(1, 1, 1, groups.alpha);
                const VertexHelper& mesh = g->mesh();
                if (tint.w <= 0.0f || mesh.currentIndexCount() == 0) continue;
                Texture* tex = g->mainTexture();
                if (batches.empty() || batches.back().texture != tex || batches.back().canvas != c ||
                    batches.back().clipRect != screen)
                    batches.push_back({tex, uint32_t(indices.size()), 0, screen, c});
                const uint32_t base = uint32_t(vertices.size());
                for (const UIVertex& v : mesh.Vertices()) {
                    const glm::vec4 p = m * glm::vec4(v.position, 1.0f);
                    UIVertex out = v;
                    out.position = glm::vec3(c->CanvasToScreen(glm::vec2(p)), p.z);
                    out.color = ToColor32(ToColor(v.color) * tint);
                    vertices.push_back(out);
                }
                for (uint32_t i : mesh.Indices()) indices.push_back(base + i);
                batches.back().indexCount += uint32_t(mesh.currentIndexCount());
            }
            for (size_t i = 0; i < o->Children().size(); ++i) self(self, o->Children()[i].get(), m, groups);
        };
        visit(visit, root, glm::mat4(1), ui_detail::GroupState{});
    }
}

}  // namespace eng
