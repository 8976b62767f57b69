#pragma once
#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/ui/RaycastResult.h"

namespace eng {

/// The primary pointer as seen by a UI event.
struct PointerEventData {
    /// Current position in screen pixels (origin lower-left, y up).
    glm::vec2 position{0.0f};
    /// Where the current press started.
    glm::vec2 pressPosition{0.0f};
    /// The nearest graphic under the pointer this frame.
    RaycastResult pointerCurrentRaycast;
    /// The object that received the press (its down handler, or its click handler when it has none).
    Ref<GameObject> pointerPress;
    /// The object the pointer is over.
    Ref<GameObject> pointerEnter;
    /// True between press and release.
    bool eligibleForClick = false;
};

}  // namespace eng
