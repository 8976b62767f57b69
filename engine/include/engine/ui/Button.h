#pragma once
#include "engine/SceneEvent.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace eng {

/// A selectable that raises onClick when clicked while interactable.
class Button : public Selectable, public IPointerClickHandler {
    DALGONA_COMPONENT(Button, Selectable)
  public:
    /// Raised on a click; the scene data may author calls on it.
    SceneEvent<> onClick;

    static void Describe(Fields<Button>& f) { f.Field("onClick", &Button::onClick); }

    void OnPointerClick(const PointerEventData& eventData) override;
};

}  // namespace eng
