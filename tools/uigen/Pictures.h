#pragma once
#include <string>

#include "Image.h"

namespace uigen {

/// Draws one of the larger single pictures into a square image of its own: "publisher" (the
/// publisher's mark for the logo screen: a quill over a moor at dusk) or "title" (the title's emblem:
/// a honeycomb candy with a star pressed in and a needle across it). False for an unknown name.
bool DrawPicture(const std::string& name, Image& img);

}  // namespace uigen
