#pragma once
#include "engine/ui/PointerEventData.h"

namespace eng {

/// A component that reacts to a click: press and release over its object (or a child without its own
/// handler).
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace eng
