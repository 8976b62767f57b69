#pragma once
#include "engine/ui/PointerEventData.h"

namespace eng {

/// A component that reacts to a press on its object (or a child without its own handler).
class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

}  // namespace eng
