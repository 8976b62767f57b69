#pragma once
#include <string>
#include <utility>
#include <vector>

#include "Image.h"

namespace uigen {

/// Draws the named UI picture into a size x size image: the music toggle (SoundOn, SoundOff), the
/// three network buttons (NetworkA, NetworkB, NetworkC), a rating star (Star) and its outline
/// (StarBorder), a close cross (Close), a page dot (Dot), the outfit previews (00 the usual
/// tracksuit, 01 the second outfit). False for an unknown name.
bool DrawIcon(const std::string& name, Image& target, int x, int y, int size);

}  // namespace uigen
