#include "engine/ui/RectMask2D.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(RectMask2D)

}  // namespace eng
