#include "engine/Reflection.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

/// Registers the render components with the scene loader.
void RegisterRenderTypes() {
    TypeRegistry::Add<MeshFilter>();
    TypeRegistry::Add<MeshRenderer>();
}

}  // namespace eng
