#include "engine/EngineTypes.h"

#include "engine/Reflection.h"
#include "engine/RectTransform.h"
#include "engine/render/Primitives.h"

namespace eng {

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
    Primitives::RegisterBuiltinMeshes();
}

}  // namespace eng
