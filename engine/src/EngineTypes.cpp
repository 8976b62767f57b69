#include "engine/EngineTypes.h"

#include "engine/Reflection.h"

namespace eng {

void RegisterEngineTypes() {
}

}  // namespace eng
