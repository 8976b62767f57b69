#pragma once
#include <string>

#include "engine/Reflection.h"

namespace fw {

/// Encoding of a catalogue file, handed to the clip loader (which also recognises the bytes itself).
enum class AudioType { Unknown = 0, WAV = 1, OGGVORBIS = 2, MPEG = 3 };

/// One entry of the sound catalogue.
struct AudioClipInfo {
    /// Key by which callers play the clip.
    std::string Name;
    /// The sound file, a path under the content folder; empty means the entry has no engine clip.
    std::string Path;
    /// The file's encoding.
    AudioType Type = AudioType::WAV;
    /// Lists the record's fields.
    static void Describe(eng::Fields<AudioClipInfo>& f);
};

}  // namespace fw
