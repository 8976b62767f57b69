#pragma once
#include "engine/Behaviour.h"
#include "engine/Reflection.h"

namespace fw {

/// The display's scale factor, for art that picks its resolution.
class DeviceDisplay : public eng::Behaviour {
    DALGONA_COMPONENT(DeviceDisplay, eng::Behaviour)
  public:
    /// Pixels per window point of the game's window (1 headless and on ordinary displays).
    static int scaleFactor();
};

}  // namespace fw
