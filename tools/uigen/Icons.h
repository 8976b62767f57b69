#pragma once
#include <string>
#include <utility>
#include <vector>

#include "Image.h"

namespace uigen {

/// The nine-slice border of the rounded panel in pixels of its 128-pixel cell: its corner radius and
/// the antialiased edge.
constexpr int kRoundBorder = 44;

/// Draws the named UI picture into a size x size image: the music toggle (SoundOn, SoundOff), the
/// three network buttons (NetworkA, NetworkB, NetworkC), a rating star (Star) and its outline
/// (StarBorder), a close cross (Close), a page dot (Dot), the outfit previews (00 the usual
/// tracksuit, 01 the second outfit), and the white rounded panel every button and card is cut from
/// (Round, drawn to be nine-sliced with kRoundBorder). False for an unknown name.
bool DrawIcon(const std::string& name, Image& target, int x, int y, int size);

}  // namespace uigen
