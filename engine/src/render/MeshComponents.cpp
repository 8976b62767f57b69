#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace eng {
DALGONA_DEFINE_COMPONENT(MeshFilter)
DALGONA_DEFINE_COMPONENT(MeshRenderer)
}  // namespace eng
