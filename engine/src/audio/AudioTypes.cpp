#include "engine/Reflection.h"

namespace eng {

/// Registers the audio components with the scene loader.
void RegisterAudioTypes() {
}

}  // namespace eng
