#pragma once
#include "engine/ui/PointerEventData.h"

namespace eng {

/// A component that reacts to the pointer leaving its object and all of its children.
class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};

}  // namespace eng
