#include "engine/Reflection.h"

namespace eng {

/// Registers the render components with the scene loader.
void RegisterRenderTypes() {
}

}  // namespace eng
