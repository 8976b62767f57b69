#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(Canvas)

namespace {
int Depth(const GameObject* o) {
    int depth = 0;
    for (const GameObject* p = o->parent(); p; p = p->parent()) ++depth;
    return depth;
}

size_t SiblingIndex(const GameObject* o) {
    const auto& list = o->parent() ? o->parent()->Children() : o->world()->Roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == o) return i;
    return list.size();
}

/// True when a depth-first walk of the world in child order reaches `a` before `b`.
bool HierarchyBefore(const GameObject* a, const GameObject* b) {
    if (a == b) return false;
    int da = Depth(a), db = Depth(b);
    const GameObject* x = a;
    const GameObject* y = b;
    for (; da > db; --da) x = x->parent();
    for (; db > da; --db) y = y->parent();
    if (x == y) return x == a;  // one holds the other: the holder comes first
    while (x->parent() != y->parent()) {
        x = x->parent();
        y = y->parent();
    }
    return SiblingIndex(x) < SiblingIndex(y);
}

bool DrawsBefore(const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return HierarchyBefore(a->gameObject(), b->gameObject());
}
}  // namespace

void Canvas::Awake() {
    EventSystem::Ensure();
    UpdateLayout();
}

void Canvas::OnEnable() {
    gameObject()->world()->Canvases().Add(this);
}

void Canvas::OnDisable() {
    gameObject()->world()->Canvases().Remove(this);
}

void Canvas::rootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    if (!World::HasCurrent()) return;
    for (const Ref<Canvas>& ref : World::Current().Canvases().All()) {
        Canvas* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        const GameObject* o = c->gameObject();
        // An object draws through its first canvas; one below an enabled canvas is part of that one.
        if (o->GetComponent<Canvas>() != c) continue;
        bool nested = false;
        for (const GameObject* p = o->parent(); p && !nested; p = p->parent()) {
            const Canvas* above = p->GetComponent<Canvas>();
            nested = !p->IsAlive() || (above && above->enabled());
        }
        if (!nested) out.push_back(c);
    }
    // Insertion sort: a handful of canvases, and no buffer to allocate every frame.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && DrawsBefore(out[j], out[j - 1]); --j) std::swap(out[j - 1], out[j]);
}

RectTransform* Canvas::rectTransform() const {
    return gameObject() ? gameObject()->rectTransform() : nullptr;
}

bool Canvas::isRootCanvas() const {
    for (GameObject* o = gameObject() ? gameObject()->parent() : nullptr; o; o = o->parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (GameObject* o = gameObject() ? gameObject()->parent() : nullptr; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

Canvas* Canvas::FindRootCanvas(const GameObject* object) {
    Canvas* root = nullptr;
    for (const GameObject* o = object; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

void Canvas::UpdateLayout() {
    if (!isRootCanvas()) return;
    const glm::vec2 screen(float(std::max(1, Screen::width())), float(std::max(1, Screen::height())));
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        scaleFactor = scaler->ComputeScaleFactor(screen);
    if (!(scaleFactor > 0.0f)) scaleFactor = 1.0f;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    rt->rootSize = screen / scaleFactor;
    // The root rectangle's lower-left corner sits on the screen's, one canvas unit per scaleFactor
    // pixels, so the transform chain alone maps overlay canvases to pixels.
    rt->SetLocalPosition(glm::vec3(rt->pivot * screen, 0.0f));
    rt->SetLocalScale(glm::vec3(scaleFactor, scaleFactor, 1.0f));
    rt->SetLocalRotation(glm::quat(1, 0, 0, 0));
}

glm::vec2 Canvas::CanvasToScreen(const glm::vec2& p) const {
    const RectTransform* rt = rectTransform();
    const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    const glm::vec2 screen{float(Screen::width()), float(Screen::height())};
    return pivot * screen + p * scaleFactor;
}

glm::vec2 Canvas::ScreenToCanvas(const glm::vec2& s) const {
    const RectTransform* rt = rectTransform();
    const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    const glm::vec2 screen{float(Screen::width()), float(Screen::height())};
    return (s - pivot * screen) / scaleFactor;
}

glm::mat4 Canvas::CameraPlaneMatrix(const glm::vec3& cameraPosition, const glm::quat& cameraRotation,
                                    float verticalFovDegrees) const {
    // World units per pixel on a plane that exactly fills the view at planeDistance.
    const float screenH = float(std::max(1, Screen::height()));
    const float unitsPerPixel =
        2.0f * planeDistance * std::tan(glm::radians(verticalFovDegrees) * 0.5f) / screenH;
    const RectTransform* rt = rectTransform();
    const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    const glm::vec2 screen(float(Screen::width()), screenH);
    // Canvas point -> pixels relative to the screen centre -> plane.
    const glm::vec2 centreOffset = (pivot - glm::vec2(0.5f)) * screen;
    glm::mat4 m = glm::translate(glm::mat4(1), cameraPosition) * glm::mat4_cast(cameraRotation);
    m = glm::translate(m, glm::vec3(0, 0, planeDistance));
    m = glm::scale(m, glm::vec3(unitsPerPixel));
    m = glm::translate(m, glm::vec3(centreOffset, 0));
    m = glm::scale(m, glm::vec3(scaleFactor, scaleFactor, 1.0f));
    return m;
}

glm::mat4 Canvas::CanvasLocalMatrix(const Transform* t, const Transform* canvasTransform) {
    // Each step's position reads the parent's size: kept, so the walk up costs one step per level.
    const RectTransform::LayoutPass pass;
    glm::mat4 m(1.0f);
    for (const Transform* x = t; x && x != canvasTransform; x = x->parent()) {
        const glm::mat4 local = glm::translate(glm::mat4(1), x->localPosition()) *
                                glm::mat4_cast(x->localRotation()) *
                                glm::scale(glm::mat4(1), x->localScale());
        m = local * m;
    }
    return m;
}

}  // namespace eng
