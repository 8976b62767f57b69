#pragma once
#include "engine/Action.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace eng {

/// A selectable that raises onClick when clicked while interactable.
class Button : public Selectable, public IPointerClickHandler {
    DALGONA_COMPONENT(Button, Selectable)
public:
    Action<> onClick;

    void OnPointerClick(const PointerEventData& eventData) override;
};

}  // namespace eng
