#pragma once
#include <cstdint>

namespace eng {

/// What the renderer's passes drew in one frame.
struct GlFrameStats {
    int cameras = 0;
    int meshDraws = 0;          ///< mesh renderers drawn, over all cameras
    int shadowCasterDraws = 0;  ///< mesh renderers drawn into the shadow map
    int drawCalls = 0;          ///< instanced draws of the cameras' passes (alike objects share one)
    int shadowDrawCalls = 0;
    int mergedDraws = 0;        ///< mesh renderers of the cameras' passes drawn merged (see GlBatcher)
    int64_t meshTriangles = 0;  ///< triangles of the mesh draws
    int64_t shadowTriangles = 0;
    int particleSystems = 0;
    int particles = 0;
    int uiBatches = 0;
    /// The 3D views were not drawn: an overlay hid the whole screen.
    bool sceneSkipped = false;
};

}  // namespace eng
