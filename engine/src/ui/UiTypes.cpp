#include "engine/Reflection.h"

namespace eng {

/// Registers the ui components with the scene loader.
void RegisterUiTypes() {
}

}  // namespace eng
