/*
 * Picks the camera to draw with and converts points between world, viewport and screen space.
 * Enabled cameras sit in their world's list, which main() and allCameras() filter and order by
 * depth. The point conversions share pixelRect(), aspect() and HalfExtentsAt(), so one rectangle
 * and one set of lens settings shape both picking and the projection matrix. Viewport x and y run
 * from 0 to 1 across the camera's rectangle, and z is the distance along the view.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/World.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(Camera)

void Camera::OnEnable() {
    gameObject()->world()->Cameras().Add(this);
}

void Camera::OnDisable() {
    gameObject()->world()->Cameras().Remove(this);
}

// An active camera named "Main Camera" beats others whatever their depth; between equals in that
// respect the lower depth wins, and a tie keeps the one listed first. Null without a world or an
// active camera.
Camera* Camera::main() {
    Camera* best = nullptr;
    bool bestNamed = false;
    if (!World::HasCurrent()) return nullptr;
    for (const Ref<Camera>& ref : World::Current().Cameras().All()) {
        Camera* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        const bool named = c->gameObject()->name == "Main Camera";
        if (!best || (named && !bestNamed) || (named == bestNamed && c->depth < best->depth)) {
            best = c;
            bestNamed = named;
        }
    }
    return best;
}

void Camera::allCameras(std::vector<Camera*>& out) {
    out.clear();
    if (!World::HasCurrent()) return;
    for (const Ref<Camera>& ref : World::Current().Cameras().All())
        if (Camera* c = ref.Get(); c && c->isActiveAndEnabled()) out.push_back(c);
    // Insertion sort: stable, and free of the buffer std::stable_sort allocates (renderers call this
    // every frame).
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j - 1]->depth > out[j]->depth; --j) std::swap(out[j - 1], out[j]);
}

Vec4 Camera::pixelRect() const {
    const float w = float(Screen::width()), h = float(Screen::height());
    // rect holds fractions of the screen: (0.5, 0, 0.5, 1) on 1920x1080 gives (960, 0, 960, 1080).
    return {rect.x * w, rect.y * h, rect.z * w, rect.w * h};
}

float Camera::aspect() const {
    const Vec4 r = pixelRect();
    return r.w > 0 ? r.z / r.w : 1.0f;
}

Vec2 Camera::HalfExtentsAt(float distance) const {
    // The field of view is the full vertical angle in degrees: 60 at distance 10 gives a half
    // height of about 5.77. Orthographic cameras ignore the distance.
    const float halfH =
        orthographic ? orthographicSize : distance * std::tan(glm::radians(fieldOfView) * 0.5f);
    return {halfH * aspect(), halfH};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    const Transform* t = transform();
    return ViewportToWorld(viewport, fieldOfView, orthographic, orthographicSize, aspect(), t->position(),
                           t->rotation());
}

Vec3 Camera::ViewportToWorld(const Vec3& viewport, float fov, bool ortho, float orthoSize, float aspect,
                             const Vec3& position, const Quat& rotation) {
    // Orthographic size 5, aspect 2 and viewport (1, 0.5, 3) give the local point (10, 0, 3).
    const float halfH = ortho ? orthoSize : viewport.z * std::tan(glm::radians(fov) * 0.5f);
    const Vec2 half(halfH * aspect, halfH);
    // Camera-local space is the transform's own: +X right, +Y up, +Z along the view.
    const Vec3 local((viewport.x * 2 - 1) * half.x, (viewport.y * 2 - 1) * half.y, viewport.z);
    return position + rotation * local;
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Transform* t = transform();
    const Vec3 local = glm::inverse(t->rotation()) * (world - t->position());
    // Behind a perspective camera the extents turn negative and mirror x and y, so callers must
    // check the sign of the returned z.
    Vec2 half = HalfExtentsAt(local.z);
    // A point on the camera's own plane has no perspective image; keep the result finite.
    if (!orthographic && std::abs(local.z) < 1e-6f) half = HalfExtentsAt(local.z < 0 ? -1e-6f : 1e-6f);
    return {(local.x / half.x + 1) * 0.5f, (local.y / half.y + 1) * 0.5f, local.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const Vec4 r = pixelRect();
    // An empty rectangle maps to its centre instead of dividing by zero.
    const Vec3 viewport(r.z > 0 ? (screen.x - r.x) / r.z : 0.5f, r.w > 0 ? (screen.y - r.y) / r.w : 0.5f,
                        screen.z);
    return ViewportToWorldPoint(viewport);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec4 r = pixelRect();
    const Vec3 v = WorldToViewportPoint(world);
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
    // The ray starts on the near plane, not at the camera, which makes the same two points serve
    // both projections.
    const Vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    const Vec3 farPoint = ScreenToWorldPoint({screen.x, screen.y, farClipPlane});
    Ray ray;
    ray.origin = nearPoint;
    const Vec3 d = farPoint - nearPoint;
    ray.direction = glm::length(d) > 0 ? glm::normalize(d) : transform()->forward();
    return ray;
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        const Vec2 half = HalfExtentsAt(0);
        return glm::orthoRH_NO(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveRH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // The transform's scale is left out, so scaling the object does not distort the view.
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1), t->position()) * glm::mat4_cast(t->rotation());
    // Our camera looks along its +Z; OpenGL's looks along -Z, so flip Z after leaving the world.
    return glm::scale(glm::mat4(1), Vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

}  // namespace eng
