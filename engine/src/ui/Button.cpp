/*
 * Passes pointer clicks on to onClick while active, enabled and interactable.
 */
#include "engine/ui/Button.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(Button)

void Button::OnPointerClick(const PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace eng
