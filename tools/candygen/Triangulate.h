#pragma once
#include <array>
#include <string>
#include <vector>

#include "Geometry.h"

namespace candygen {

/// Ear-clips a simple polygon without holes into triangles of its point indices, each
/// counter-clockwise. Collinear and repeated points are tolerated; false with the reason when the
/// polygon is not simple enough to clip.
bool Triangulate(const Polygon& polygon, std::vector<std::array<int, 3>>& triangles, std::string& error);

}  // namespace candygen
