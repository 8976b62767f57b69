#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/render/Ray.h"

namespace eng {

/// What a camera paints before drawing its scene (scene files give the number).
enum class CameraClearFlags { Skybox = 0, SolidColor = 1, Depth = 2, Nothing = 3 };

/// A view into the world. It looks along its transform's +Z with +Y up. Screen points are pixels
/// with the origin at the lower-left corner of the screen, y up; `rect` is the camera's part of
/// the screen in normalized coordinates (x, y, width, height).
class Camera : public Behaviour {
    DALGONA_COMPONENT(Camera, Behaviour)
  public:
    /// Vertical field of view in degrees (perspective only).
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.1f;
    float farClipPlane = 100.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Cameras draw in increasing depth; a later one paints over an earlier one.
    float depth = -1.0f;
    bool orthographic = false;
    /// Half the view's height in world units (orthographic only).
    float orthographicSize = 5.0f;
    Vec4 rect{0, 0, 1, 1};
    /// The layers whose meshes and particles this camera draws (bit i for layer i; every layer by
    /// default). The main camera's mask also says which layers cast shadows.
    int cullingMask = ~0;

    static void Describe(Fields<Camera>& f) {
        f.Field("fieldOfView", &Camera::fieldOfView)
            .Field("nearClipPlane", &Camera::nearClipPlane)
            .Field("farClipPlane", &Camera::farClipPlane)
            .Field("clearFlags", &Camera::clearFlags)
            .Field("backgroundColor", &Camera::backgroundColor)
            .Field("depth", &Camera::depth)
            .Field("orthographic", &Camera::orthographic)
            .Field("orthographicSize", &Camera::orthographicSize)
            .Field("rect", &Camera::rect)
            .Field("cullingMask", &Camera::cullingMask);
    }

    /// The active, enabled camera on an object named "Main Camera", else the first active, enabled
    /// camera; ties go to the lowest depth. Null when there is none.
    static Camera* main();
    /// Every active, enabled camera in drawing order (increasing depth, then enable order).
    static void allCameras(std::vector<Camera*>& out);

    /// The viewport in pixels: x, y of its lower-left corner, width, height.
    Vec4 pixelRect() const;
    /// Viewport width over height.
    float aspect() const;

    /// A screen point (pixels, z = distance along the view direction) to the world point on the
    /// plane perpendicular to the view direction at that distance.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    /// A world point to pixels; z is its distance in front of the camera along the view direction.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// The ray from the near plane through a screen point, into the scene.
    Ray ScreenPointToRay(const Vec3& screen) const;
    /// A viewport point (0..1 across the camera's rect, z = distance) to the world.
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    /// A world point to a viewport point (0..1 across the camera's rect, z = distance).
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    /// ViewportToWorldPoint for a lens and placement given apart from any camera (the renderer's views).
    static Vec3 ViewportToWorld(const Vec3& viewport, float fieldOfView, bool orthographic,
                                float orthographicSize, float aspect, const Vec3& position,
                                const Quat& rotation);

    /// OpenGL clip conventions: camera space looks down -Z, depth maps to -1..1.
    glm::mat4 projectionMatrix() const;
    /// World to the renderer's camera space (right-handed, looking down -Z, ignores scale).
    glm::mat4 worldToCameraMatrix() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    /// Half the view's width and height at a distance along the view direction.
    Vec2 HalfExtentsAt(float distance) const;
};

}  // namespace eng
