#pragma once
#include <string>

#include "Synth.h"

namespace soundgen {

/// Writes a signal as a 16-bit mono PCM WAV file (written aside and renamed, so a reader never sees
/// half a file). False with the reason in error when it cannot.
bool WriteWav(const std::string& path, const Signal& signal, std::string& error);

}  // namespace soundgen
