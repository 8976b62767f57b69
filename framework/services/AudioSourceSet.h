#pragma once
#include <vector>

#include "engine/Object.h"
#include "engine/audio/AudioSource.h"

namespace fw {

/// The engine audio sources of the sound service: the one-shot source and the loop sources.
struct AudioSourceSet {
    /// The one-shot source (held for reference; one-shots go through the sound pool).
    eng::Ref<eng::AudioSource> OneShot;
    /// Loop sources, the scene's first; grows when every member is busy.
    std::vector<eng::Ref<eng::AudioSource>> LoopList;
};

}  // namespace fw
