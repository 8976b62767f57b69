#include "engine/Reflection.h"
#include "engine/anim/Animator.h"

namespace eng {

/// Registers the animation components with the scene loader.
void RegisterAnimTypes() {
    TypeRegistry::Add<Animator>();
}

}  // namespace eng
