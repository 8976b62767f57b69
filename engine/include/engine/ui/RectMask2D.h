#pragma once
#include "engine/Behaviour.h"
#include "engine/Reflection.h"

namespace eng {

/// Clips the drawing and hit-testing of everything below its object to its object's rectangle (the
/// bounding box on screen when turned); nested masks clip to the overlap of their rectangles. A
/// disabled mask clips nothing. The object's own graphics are not clipped by it.
class RectMask2D : public Behaviour {
    DALGONA_COMPONENT(RectMask2D, Behaviour)
};

}  // namespace eng
