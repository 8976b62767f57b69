#include "game/GameTypes.h"

#include "framework/FrameworkTypes.h"

namespace game {

void RegisterGameTypes() {
    fw::RegisterFrameworkTypes();
}

}  // namespace game
