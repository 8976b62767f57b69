/*
 * Enters the mesh, camera, light, settings and particle components in the type registry with one
 * call; a component type without an Add line here is not registered by it.
 */
#include "engine/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettingsComponent.h"

namespace eng {

/// Registers the render components with the scene loader.
void RegisterRenderTypes() {
    TypeRegistry::Add<MeshFilter>();
    TypeRegistry::Add<MeshRenderer>();
    TypeRegistry::Add<Camera>();
    TypeRegistry::Add<Light>();
    TypeRegistry::Add<RenderSettingsComponent>();
    TypeRegistry::Add<ParticleSystem>();
}

}  // namespace eng
