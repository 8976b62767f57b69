#pragma once
#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace eng {

/// One graphic under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    int sortingOrder = 0;
    /// Draw order within the frame's UI (higher draws later, on top).
    int depth = 0;
    glm::vec2 screenPosition{0.0f};
};

}  // namespace eng
