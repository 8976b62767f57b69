#pragma once
#include <string>

#include "CandyMesh.h"
#include "Geometry.h"

namespace candygen {

/// Where the candy texture keeps its flat colours, outside the disc: the broken honeycomb that the
/// cut walls show, and the smooth underside. UVs in the texture's [0, 1] square.
struct CandyTextureSpots {
    static constexpr float kBrokenU = 0.04f, kBrokenV = 0.04f;
    static constexpr float kUndersideU = 0.96f, kUndersideV = 0.04f;
};

/// The candy's colour as seen from above, mapped over the disc's bounding square (u along x, v from
/// the far side): amber honeycomb, lighter and bubbly inside, caramelised towards the rim, the shape
/// pressed in as a dark groove with a lit lip. The corners hold the flat colours of CandyTextureSpots.
bool WriteCandyTexture(const Polygon& outline, const CandySize& size, int pixels, const std::string& file,
                       std::string& error);

}  // namespace candygen
