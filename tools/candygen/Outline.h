#pragma once
#include <string>

#include "Geometry.h"

namespace candygen {

/// One candy shape as read from its outline description, flattened three ways from the same curves.
struct Outline {
    std::string name;   // file stem, lower case: "heart"
    std::string title;  // the name capitalised, "Heart": names the template "CandyHeart"
    Polygon fine;       // closely sampled: the outline's length and the sprites
    Polygon coarse;     // the mesh cut, counter-clockwise; every point lies on the true curve
    Polygon path;       // points about `spacing` apart, corners kept, in authored order
};

/// Reads an outline description (JSON, comments allowed). The outline must close, stay within
/// maxRadius of the centre, cross the line x = 0 and not cross itself; false with the reason if not.
bool LoadOutline(const std::string& file, double spacing, double maxRadius, Outline& out, std::string& error);

}  // namespace candygen
