#include "framework/FrameworkTypes.h"

#include "engine/EngineTypes.h"

namespace fw {

void RegisterFrameworkTypes() {
    eng::RegisterEngineTypes();
}

}  // namespace fw
