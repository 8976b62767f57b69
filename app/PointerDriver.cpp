/*
 * Lets callers work in window pixels, with y growing downwards from the top, while the engine
 * counts y upwards from the bottom. Positions are flipped on their way into injected input and
 * flipped back when an object's centre or a world point is handed out. The UI search and the reach
 * test work on the current world and event system.
 */
#include "PointerDriver.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"

namespace app {
namespace {
// In a window 1920 high, y 100 becomes 1820. The flip is its own inverse, hence the same formula
// in ToWindow.
glm::vec2 ToEngine(glm::vec2 p) {
    return {p.x, float(eng::Screen::height()) - p.y};
}
glm::vec2 ToWindow(glm::vec2 p) {
    return {p.x, float(eng::Screen::height()) - p.y};
}

// Depth first, parents before children, and the first match wins when names repeat. An inactive
// object ends the search of its whole branch.
eng::GameObject* FindIn(eng::GameObject* o, const std::string& name) {
    if (!o->IsAlive() || !o->activeInHierarchy()) return nullptr;
    if (o->name == name && o->rectTransform()) return o;
    for (auto& c : o->Children())
        if (auto* f = FindIn(c.get(), name)) return f;
    return nullptr;
}
}  // namespace

void PointerDriver::Down(glm::vec2 p) {
    eng::Input::InjectPointerDown(ToEngine(p));
}
void PointerDriver::Move(glm::vec2 p) {
    eng::Input::InjectPointerMove(ToEngine(p));
}
void PointerDriver::Up(glm::vec2 p) {
    eng::Input::InjectPointerUp(ToEngine(p));
}

eng::GameObject* PointerDriver::FindActiveUi(const std::string& name) {
    for (auto& r : eng::World::Current().Roots())
        if (auto* f = FindIn(r.get(), name)) return f;
    return nullptr;
}

bool PointerDriver::Reachable(eng::GameObject* ui) {
    eng::EventSystem* events = eng::EventSystem::current();
    // With no event system there is nothing to test against, so the object counts as reachable.
    if (!events) return true;
    static std::vector<eng::RaycastResult> hits;
    hits.clear();
    events->RaycastAll(eng::RectTransformUtility::GetScreenCenter(ui->rectTransform()), hits);
    if (hits.empty()) return false;
    // Only the front hit matters. Climbing its parents lets a hit on a button's label count for
    // the button, while a panel in front makes it unreachable.
    for (eng::GameObject* o = hits.front().gameObject.Get(); o; o = o->parent())
        if (o == ui) return true;
    return false;
}

glm::vec2 PointerDriver::CentreOf(eng::GameObject* ui) {
    return ToWindow(eng::RectTransformUtility::GetScreenCenter(ui->rectTransform()));
}

bool PointerDriver::WorldToWindow(const glm::vec3& world, glm::vec2& out) {
    eng::Camera* cam = eng::Camera::main();
    // Without a main camera, out is left unchanged.
    if (!cam) return false;
    const glm::vec3 s = cam->WorldToScreenPoint(world);
    out = ToWindow({s.x, s.y});
    return true;
}

}  // namespace app
