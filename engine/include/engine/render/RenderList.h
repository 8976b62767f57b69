#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/UiDrawList.h"

namespace eng {

class Material;
class Mesh;
class Texture;

/// An sRGB colour (as authored) in linear light, as the shaders compute.
glm::vec3 SrgbToLinear(const glm::vec3& srgb);

/// What one drawn object's instance carries to the surface and depth shaders, in the layout of their
/// per-instance attributes: model matrix, normal matrix columns, linear base colour.
struct RenderInstance {
    glm::mat4 model{1};
    glm::vec4 normal[3]{};
    glm::vec4 baseColor{1};
};

/// One mesh renderer to draw this frame.
struct RenderItem {
    std::shared_ptr<Mesh> mesh;
    const Material* material = nullptr;
    /// Base colour: the material's times the tint, with alpha.
    RenderInstance instance;
    bool castShadows = true, receiveShadows = true, transparent = false;
    /// The model matrix turns the mesh inside out (front faces wind the other way).
    bool mirrored = false;
    /// The object's layer as a bit (see Camera::cullingMask).
    uint32_t layerBit = 1;
};

/// One camera's view, in drawing order.
struct RenderView {
    /// The viewport in pixels: x, y of its lower-left corner, width, height.
    glm::vec4 pixelRect{0};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0, 0, 0, 1};
    glm::mat4 projection{1};
    /// World to camera space (OpenGL's convention, looking down -Z).
    glm::mat4 view{1};
    glm::vec3 eye{0};
    glm::quat rotation{1, 0, 0, 0};
    /// The view direction (+Z of the camera's transform).
    glm::vec3 forward{0, 0, 1};
    float nearClip = 0.1f, farClip = 100.0f;
    /// The lens, for points on planes across the view (see ViewportToWorldPoint).
    float fieldOfView = 60.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    /// The layers the view draws, as Camera::cullingMask.
    uint32_t cullingMask = ~0u;

    /// As Camera::ViewportToWorldPoint: a viewport point (0..1 across the rect, z = distance).
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
};

/// An active light.
struct RenderLight {
    LightType type = LightType::Directional;
    /// The light shines along this rotation's +Z.
    glm::quat rotation{1, 0, 0, 0};
    glm::vec4 color{1};
    float intensity = 1;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1;
};

/// A live particle in world space.
struct RenderParticle {
    glm::vec3 position{0};
    float size = 1;
    /// Degrees about the view axis.
    float rotation = 0;
    glm::vec4 color{1};
};

/// A particle system with live particles.
struct RenderParticleSystem {
    /// None: the soft round dot.
    const Texture* texture = nullptr;
    bool additive = false;
    /// The system's world position (systems are sorted by it).
    glm::vec3 position{0};
    /// Its particles in RenderList::particles.
    uint32_t firstParticle = 0, particleCount = 0;
    /// The system's layer as a bit (see Camera::cullingMask).
    uint32_t layerBit = 1;
};

/// Where a UI batch is drawn: over everything (no view) or on a camera canvas's plane.
struct RenderUiTarget {
    /// Index into RenderList::views, or -1 for the screen overlay.
    int view = -1;
    /// Distance of the canvas's plane from its camera.
    float planeDistance = 0;
};

/// Scene-wide lighting: ambient light and fog, as authored (sRGB).
struct RenderEnvironment {
    glm::vec4 ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
    bool fog = false;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
};

/// Everything a frame draws, as plain data: the world's render registry fills it once a frame and
/// the renderer's passes read it, so a pass can be driven by a list made by hand. Buffers keep their
/// capacity between frames.
class RenderList {
  public:
    std::vector<RenderItem> items;
    /// The cameras in drawing order (increasing depth, then enable order).
    std::vector<RenderView> views;
    /// The view of the main camera (shadows cover its view), -1 when there is none.
    int mainView = -1;
    std::vector<RenderLight> lights;
    std::vector<RenderParticleSystem> particleSystems;
    std::vector<RenderParticle> particles;
    UiDrawList ui;
    /// One per batch of `ui`.
    std::vector<RenderUiTarget> uiTargets;
    RenderEnvironment environment;

    /// Empties the list, keeping storage.
    void Clear();
};

}  // namespace eng
