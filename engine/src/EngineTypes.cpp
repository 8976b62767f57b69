/*
 * Registers the engine's component types with the type registry, subsystem by subsystem, and the
 * built-in meshes last.
 */
#include "engine/EngineTypes.h"

#include "engine/RectTransform.h"
#include "engine/Reflection.h"
#include "engine/render/Primitives.h"
#include "engine/video/VideoPlayer.h"

namespace eng {

// Declared by hand, so a function renamed in its subsystem must be renamed here too.
void RegisterUiTypes();
void RegisterRenderTypes();
void RegisterPhysicsTypes();
void RegisterAudioTypes();
void RegisterAnimTypes();

void RegisterEngineTypes() {
    TypeRegistry::Add<Transform>();
    TypeRegistry::Add<RectTransform>();
    RegisterUiTypes();
    RegisterRenderTypes();
    RegisterPhysicsTypes();
    RegisterAudioTypes();
    RegisterAnimTypes();
    TypeRegistry::Add<VideoPlayer>();
    Primitives::RegisterBuiltinMeshes();
}

}  // namespace eng
