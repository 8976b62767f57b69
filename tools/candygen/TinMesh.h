#pragma once
#include <string>

#include "CandyMesh.h"

namespace candygen {

/// Size of the round tin the candy lies in, in metres; its floor's top is at height 0.
struct TinSize {
    double floorRadius = 0.552;  // inside the wall
    double floorThickness = 0.025;
    double wallHeight = 0.032;  // above the floor, up to the middle of the rolled lip
    double wallThickness = 0.006;
    double lipRadius = 0.0065;
    int segments = 160;

    /// Out to the rolled lip's outer edge.
    double OuterRadius() const { return floorRadius + 2 * lipRadius; }
};

/// The tin as one lathed mesh, "Tin": a flat floor, a low wall and a rolled lip, smooth round the
/// axis and along the curves; uvs map it from above over its bounding square, for the spun rings.
MeshData BuildTinMesh(const TinSize& size);

/// The spun-metal look of the tin from above: fine concentric rings of slightly varying brightness,
/// a grey that the material's colour tints.
bool WriteTinTexture(const TinSize& size, int pixels, const std::string& file, std::string& error);

}  // namespace candygen
