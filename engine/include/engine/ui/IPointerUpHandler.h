#pragma once
#include "engine/ui/PointerEventData.h"

namespace eng {

/// A component that reacts to the release of a press it received, wherever the release happens.
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

}  // namespace eng
