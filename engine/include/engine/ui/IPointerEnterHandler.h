#pragma once
#include "engine/ui/PointerEventData.h"

namespace eng {

/// A component that reacts to the pointer moving onto its object or one of its children.
class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};

}  // namespace eng
