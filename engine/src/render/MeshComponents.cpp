#include "engine/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"

namespace eng {
DALGONA_DEFINE_COMPONENT(MeshFilter)
DALGONA_DEFINE_COMPONENT(MeshRenderer)

void MeshRenderer::OnAttached() {
    // Objects are built for the world that is current (a detached build joins it afterwards).
    if (World::HasCurrent()) World::Current().Renderables().Add(this);
}
}  // namespace eng
