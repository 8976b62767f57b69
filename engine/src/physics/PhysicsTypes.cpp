#include "engine/Reflection.h"

namespace eng {

/// Registers the physics components with the scene loader.
void RegisterPhysicsTypes() {
}

}  // namespace eng
