/*
 * Turns the mouse into hover, press and click calls on UI objects. While enabled, PreUpdate
 * raycasts the root canvases, takes the hit that was drawn last, updates the hover chain, and then
 * handles button presses and releases through the nearest ancestor with a matching handler. The
 * instance that claims the world's service slot in Awake registers itself as a system; later ones
 * stay idle. Pointer data and the hover chain live on between frames, and the press state lasts
 * from button down to button up.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "UiTraversal.h"
#include "engine/FrameProfile.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/ServiceRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(EventSystem)

namespace {
bool Receives(Component* c) {
    if (!c->IsAlive()) return false;
    auto* b = dynamic_cast<Behaviour*>(c);
    // A component that is not a Behaviour has no enabled state to check, so being alive is enough.
    return !b || b->isActiveAndEnabled();
}

template <class I>
bool HasHandler(const GameObject* o) {
    for (auto& c : o->Components())
        if (dynamic_cast<I*>(c.get()) && Receives(c.get())) return true;
    return false;
}

/// The nearest object, from o upwards, with a live handler of I.
template <class I>
GameObject* HandlerObject(GameObject* o) {
    for (; o; o = o->parent())
        if (o->IsAlive() && o->activeInHierarchy() && HasHandler<I>(o)) return o;
    return nullptr;
}

/// Calls every handler of I on the object; index-based because a handler may add components.
template <class I, class F>
void Execute(GameObject* o, F&& call) {
    if (!o || !o->IsAlive()) return;
    for (size_t i = 0; i < o->Components().size(); ++i) {
        Component* c = o->Components()[i].get();
        if (auto* h = dynamic_cast<I*>(c); h && Receives(c)) call(*h);
        if (!o->IsAlive()) return;
    }
}
}  // namespace

EventSystem* EventSystem::current() {
    return ServiceRegistry::Live<EventSystem>();
}

EventSystem* EventSystem::Ensure() {
    if (EventSystem* es = current()) return es;
    GameObject* o = GameObject::Create("EventSystem");
    o->dontDestroyOnLoad = true;
    return o->AddComponent<EventSystem>();
}

void EventSystem::Awake() {
    // Losing the claim returns before world is set, which is how OnDestroy knows that this
    // instance has nothing to unregister or release.
    if (!gameObject()->world()->Services().Claim(this)) {
        Log::Warning("EventSystem: another event system is already running; this one stays idle. (" +
                     gameObject()->Path() + ")");
        return;
    }
    world = gameObject()->world();
    world->AddSystem(this);
}

void EventSystem::OnDestroy() {
    if (world) {
        world->RemoveSystem(this);
        world->Services().Release(this);
    }
    world = nullptr;
}

void EventSystem::CollectCanvases(std::vector<Canvas*>& out) {
    Canvas::rootCanvases(out);
    // The scale factor and root size must match the current screen before any pointer position is
    // converted.
    for (Canvas* c : out) c->UpdateLayout();
}

void EventSystem::RaycastCanvas(Canvas* canvas, const glm::vec2& screenPosition,
                                std::vector<RaycastResult>& out) {
    // On a 1920x1080 screen with the pivot at 0.5 and a scale factor of 2, pixel (1160, 540)
    // becomes canvas point (100, 0).
    const glm::vec2 p = canvas->ScreenToCanvas(screenPosition);
    GameObject* root = canvas->gameObject();
    int& depth = raycastDepth;
    const glm::vec4 screen(0.0f, 0.0f, float(Screen::width()), float(Screen::height()));
    auto visit = [&](auto&& self, GameObject* o, const glm::mat4& parent, ui_detail::GroupState groups,
                     const glm::vec4& clip) -> void {
        // An inactive object ends the walk here, so its whole subtree gets neither hits nor depth
        // numbers.
        if (!o->IsAlive() || !o->activeSelf()) return;
        // The root counts as identity because ScreenToCanvas has already removed its position and
        // scale from p.
        const glm::mat4 m = o == root ? glm::mat4(1) : parent * ui_detail::LocalMatrix(o->transform());
        groups = ui_detail::ApplyGroups(o, groups);
        const RectTransform* rt = o->rectTransform();
        // A point a mask above clips away cannot hit what is drawn there.
        const bool visible = ui_detail::InsideClip(clip, screenPosition);
        for (auto& c : o->Components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->IsAlive() || !g->enabled()) continue;
            // Counted for each enabled graphic, even one that takes no raycasts, so that depth
            // follows draw order: parents before children, earlier siblings before later ones.
            ++depth;
            if (!g->raycastTarget || !groups.blocksRaycasts || !rt || !visible) continue;
            // Moving the point into the object's own space lets a rotated or scaled rectangle be
            // tested as a plain axis-aligned one. Points on the edge count as inside.
            const glm::vec4 local = glm::inverse(m) * glm::vec4(p, 0.0f, 1.0f);
            const glm::vec2 mn = rt->RectMin(), sz = rt->RectSize();
            if (local.x < mn.x || local.y < mn.y || local.x > mn.x + sz.x || local.y > mn.y + sz.y) continue;
            RaycastResult r;
            r.gameObject = o;
            r.graphic = g;
            r.canvas = canvas;
            r.sortingOrder = canvas->sortingOrder;
            r.depth = depth;
            r.screenPosition = screenPosition;
            out.push_back(r);
        }
        // The object's own mask narrows the clip for its children only; its own graphics were
        // tested against the clip from above.
        const glm::vec4 inner = ui_detail::ApplyMask(o, m, canvas, clip);
        for (size_t i = 0; i < o->Children().size(); ++i)
            self(self, o->Children()[i].get(), m, groups, inner);
    };
    visit(visit, root, glm::mat4(1), ui_detail::GroupState{}, screen);
}

void EventSystem::RaycastAll(const glm::vec2& screenPosition, std::vector<RaycastResult>& out) {
    out.clear();
    CollectCanvases(canvases);
    const RectTransform::LayoutPass pass;
    // Reset once per raycast, not per canvas, so numbering runs on from one canvas to the next and
    // no two graphics share a depth.
    raycastDepth = 0;
    for (Canvas* c : canvases) RaycastCanvas(c, screenPosition, out);
    // Depth already follows draw order across canvases, so the last drawn is the nearest.
    std::sort(out.begin(), out.end(),
              [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
}

// Compares the old and new chains of hovered object plus ancestors. Moving from A/B/C to A/B/D
// calls exit on C and enter on D, while A and B hear nothing because they are in both chains.
void EventSystem::UpdateHover(GameObject* hovered) {
    newChain.clear();
    for (GameObject* o = hovered; o; o = o->parent()) newChain.push_back(o);
    auto contains = [](const std::vector<Ref<GameObject>>& chain, GameObject* o) {
        for (auto& r : chain)
            if (r.Get() == o) return true;
        return false;
    };
    for (auto& r : hoverChain) {
        GameObject* o = r.Get();
        if (o && !contains(newChain, o))
            Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(pointerData); });
    }
    // Walks the chain backwards so that ancestors get their enter call before descendants; the
    // exits above run from the innermost object outwards.
    for (size_t i = newChain.size(); i-- > 0;) {
        GameObject* o = newChain[i].Get();
        if (o && !contains(hoverChain, o))
            Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(pointerData); });
    }
    std::swap(hoverChain, newChain);
}

void EventSystem::ProcessPointer() {
    const glm::vec2 pos = Input::mousePosition();
    RaycastAll(pos, hits);
    GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject.Get();
    // Filled in before UpdateHover, since the hover handlers receive this same data.
    pointerData.position = pos;
    pointerData.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    pointerData.pointerEnter = hit;
    UpdateHover(hit);

    if (Input::GetMouseButtonDown(0)) {
        pointerData.pressPosition = pos;
        pointerData.eligibleForClick = true;
        GameObject* press = HandlerObject<IPointerDownHandler>(hit);
        GameObject* click = HandlerObject<IPointerClickHandler>(hit);
        // With no down handler the click object becomes the press target, so it can still receive
        // the release.
        pointerData.pointerPress = press ? press : click;
        clickTarget = click;
        Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(pointerData); });
    }
    if (Input::GetMouseButtonUp(0)) {
        // The release may come after the press target's own handlers moved or destroyed things;
        // look under the pointer again.
        if (GameObject* press = pointerData.pointerPress.Get())
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(pointerData); });
        RaycastAll(pos, hits);
        GameObject* under = hits.empty() ? nullptr : hits.front().gameObject.Get();
        GameObject* click = clickTarget.Get();
        // A click needs press and release to resolve to the same click handler. Pressing a
        // button's icon and releasing on its label works, because both lead up to the button;
        // releasing elsewhere does not.
        if (click && pointerData.eligibleForClick && HandlerObject<IPointerClickHandler>(under) == click)
            Execute<IPointerClickHandler>(click,
                                          [&](IPointerClickHandler& h) { h.OnPointerClick(pointerData); });
        pointerData.pointerPress.Reset();
        pointerData.eligibleForClick = false;
        clickTarget.Reset();
    }
}

void EventSystem::PreUpdate() {
    if (!isActiveAndEnabled()) return;
    const FrameProfile::Scope phase(FramePhase::Ui);
    ProcessPointer();
}

}  // namespace eng
