#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/World.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace eng {

class Canvas;
class Graphic;

/// Routes the primary pointer to UI objects. Each world has its own: a component on its own surviving
/// root object ("EventSystem", made by the world's first canvas that wakes, or added explicitly),
/// holding the world's service slot for its type and registered as the world's system: before each frame's
/// updates it raycasts the pointer, sends enter/exit as the hovered object changes, down on press, and up
/// plus click on release.
class EventSystem : public Behaviour, public WorldSystem {
    DALGONA_COMPONENT(EventSystem, Behaviour)
  public:
    /// The current world's event system, or null.
    static EventSystem* current();
    /// The current world's event system, made when missing.
    static EventSystem* Ensure();

    /// Every raycast-target graphic under a screen point across active root canvases, nearest first
    /// (higher sorting order first, then what draws later). `out` is cleared first and reused.
    void RaycastAll(const glm::vec2& screenPosition, std::vector<RaycastResult>& out);
    /// The pointer's state as last processed.
    const PointerEventData& pointer() const { return pointerData; }

    /// Collects the root canvases of the current world in draw order (sorting order, then hierarchy
    /// order), updating their layout; `out` is cleared first.
    static void CollectCanvases(std::vector<Canvas*>& out);

    void Awake() override;
    void OnDestroy() override;
    void PreUpdate() override;

  private:
    void ProcessPointer();
    void UpdateHover(GameObject* hovered);
    void RaycastCanvas(Canvas* canvas, const glm::vec2& screenPosition, std::vector<RaycastResult>& out);

    World* world = nullptr;
    int raycastDepth = 0;
    PointerEventData pointerData;
    Ref<GameObject> clickTarget;
    std::vector<RaycastResult> hits;
    std::vector<Canvas*> canvases;
    std::vector<Ref<GameObject>> hoverChain, newChain;
};

}  // namespace eng
