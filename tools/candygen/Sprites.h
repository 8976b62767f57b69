#pragma once
#include <string>

#include "Geometry.h"

namespace candygen {

/// The shape as a bold rounded cream stroke with a dark border, on transparent (select buttons).
bool WriteButtonSprite(const Polygon& outline, int size, const std::string& file, std::string& error);
/// The shape filled in candy amber with a darker edge (the preview while it is played).
bool WritePreviewSprite(const Polygon& outline, int size, const std::string& file, std::string& error);
/// The shape on a crown-topped badge: gold with a warm glow when lit, grey when not.
bool WriteCrownSprite(const Polygon& outline, int size, bool lit, const std::string& file,
                      std::string& error);

/// The game's mark: a round honeycomb candy with the shape pressed into it (logo screen, app icons).
bool WriteLogoSprite(const Polygon& outline, int size, const std::string& file, std::string& error);

}  // namespace candygen
