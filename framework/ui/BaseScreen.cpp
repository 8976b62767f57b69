/*
 * Supplies the default Hide, which deactivates the screen's own object.
 */
#include "framework/ui/BaseScreen.h"

#include "engine/GameObject.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(BaseScreen)

void BaseScreen::Hide() {
    gameObject()->SetActive(false);
}

}  // namespace fw
