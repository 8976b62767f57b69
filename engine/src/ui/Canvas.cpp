#include "engine/ui/Canvas.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(Canvas)

void Canvas::Awake() {
    EventSystem::Ensure();
    UpdateLayout();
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
    const glm::vec2 screen(float(Screen::width()), float(Screen::height()));
    return pivot * screen + p * scaleFactor;
}

glm::vec2 Canvas::ScreenToCanvas(const glm::vec2& s) const {
    const RectTransform* rt = rectTransform();
    const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    const glm::vec2 screen(float(Screen::width()), float(Screen::height()));
    return (s - pivot * screen) / scaleFactor;
}

glm::mat4 Canvas::CameraPlaneMatrix(const glm::vec3& cameraPosition, const glm::quat& cameraRotation,
                                    float verticalFovDegrees) const {
    // World units per pixel on a plane that exactly fills the view at planeDistance.
    const float screenH = float(std::max(1, Screen::height()));
    const float unitsPerPixel = 2.0f * planeDistance * std::tan(glm::radians(verticalFovDegrees) * 0.5f) / screenH;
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
    glm::mat4 m(1.0f);
    for (const Transform* x = t; x && x != canvasTransform; x = x->parent()) {
        const glm::mat4 local = glm::translate(glm::mat4(1), x->localPosition()) * glm::mat4_cast(x->localRotation()) *
                                glm::scale(glm::mat4(1), x->localScale());
        m = local * m;
    }
    return m;
}

}  // namespace eng
