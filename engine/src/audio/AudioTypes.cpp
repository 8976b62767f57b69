#include "engine/Reflection.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace eng {

/// Registers the audio components with the scene loader.
void RegisterAudioTypes() {
    TypeRegistry::Add<AudioSource>();
    TypeRegistry::Add<AudioListener>();
}

}  // namespace eng
