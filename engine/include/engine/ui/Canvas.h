#pragma once
#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Reflection.h"

namespace eng {

class RectTransform;

/// How a canvas is placed on the screen.
enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

/// Root of a UI tree. Its own rectangle is the root rectangle: screen size divided by the scale
/// factor, in canvas units. Both modes lay out identically; an overlay canvas is drawn straight onto
/// the screen, a camera canvas on a plane `planeDistance` in front of `worldCamera` that fills that
/// camera's view (so canvas units map to the same pixels). Canvases nested under another canvas are
/// plain parts of the outer one.
class Canvas : public Behaviour {
    DALGONA_COMPONENT(Canvas, Behaviour)
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// The camera object whose view a camera-mode canvas fills (the renderer finds its camera).
    Ref<GameObject> worldCamera;
    float planeDistance = 100.0f;
    /// Higher orders draw later (on top) and receive the pointer first.
    int sortingOrder = 0;

    /// Canvas units to pixels; written by the canvas scaler, 1 without one.
    float scaleFactor = 1.0f;

    static void Describe(Fields<Canvas>& f) {
        f.Field("renderMode", &Canvas::renderMode)
            .Field("worldCamera", &Canvas::worldCamera)
            .Field("planeDistance", &Canvas::planeDistance)
            .Field("sortingOrder", &Canvas::sortingOrder);
    }

    /// Makes sure the world's event system exists and lays the root rectangle out.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The canvases drawn and hit-tested this frame: every active and enabled canvas with no enabled
    /// canvas above it, in drawing order (sortingOrder, then hierarchy order). Kept as the canvases
    /// are enabled, so it costs nothing per object in the scene.
    static void rootCanvases(std::vector<Canvas*>& out);

    /// Recomputes the scale factor (through a CanvasScaler on this object) and the root rectangle for
    /// the current screen size; cheap, called before every raycast and draw-list collection.
    void UpdateLayout();
    /// The outermost canvas this one belongs to (itself when it is a root canvas).
    Canvas* rootCanvas() const;
    /// True when no ancestor holds a canvas.
    bool isRootCanvas() const;
    /// The canvas's own rectangle.
    RectTransform* rectTransform() const;

    /// Maps a point in this canvas's local space (canvas units, origin at the root rectangle's pivot)
    /// to screen pixels (origin lower-left, y up).
    glm::vec2 CanvasToScreen(const glm::vec2& canvasPoint) const;
    /// Inverse of CanvasToScreen.
    glm::vec2 ScreenToCanvas(const glm::vec2& screenPoint) const;
    /// For a camera canvas: the world matrix of the canvas plane (canvas units in, world units out) for
    /// a camera at the given pose with a vertical field of view in degrees, for the renderer.
    glm::mat4 CameraPlaneMatrix(const glm::vec3& cameraPosition, const glm::quat& cameraRotation,
                                float verticalFovDegrees) const;

    /// The matrix from a transform's local space to its canvas's local space (the product of the
    /// local matrices up to, not including, the canvas's own transform).
    static glm::mat4 CanvasLocalMatrix(const Transform* t, const Transform* canvasTransform);
    /// The root canvas above (or on) an object, or null.
    static Canvas* FindRootCanvas(const GameObject* object);
};

}  // namespace eng
