#pragma once
#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Reflection.h"

namespace eng {
class RectTransform;
}

namespace fw {

/// A whole UI rectangle: anchors, pivot, position, size and uniform scale.
struct UiRectLayout {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    float scale = 1.0f;

    /// Lists the record's fields.
    static void Describe(eng::Fields<UiRectLayout>& f);
    /// Writes the layout into a rectangle.
    void ApplyTo(eng::RectTransform& rect) const;
};

/// Lays its UI rectangle out anew on a landscape screen: the authored rectangle is the portrait
/// layout, `landscape` replaces it whole when the screen is wider than tall at creation. Like the
/// screen class overrides it applies once, before the animations on the same object note their
/// start positions, so it goes first among the object's components.
class UiRectByOrientation : public eng::Behaviour {
    DALGONA_COMPONENT(UiRectByOrientation, eng::Behaviour)
  public:
    /// The rectangle on a landscape screen.
    UiRectLayout landscape;

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<UiRectByOrientation>& f);

    /// Applies the layout of the current orientation; later calls do nothing.
    void Init();
    /// Runs Init.
    void Awake() override;

  private:
    bool initialized = false;
};

}  // namespace fw
