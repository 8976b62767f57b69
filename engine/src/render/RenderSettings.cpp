/*
 * Puts the shared ambient light and fog settings back to defaults, fog off.
 */
#include "engine/render/RenderSettings.h"

namespace eng {

void RenderSettings::Reset() {
    ambientLight = {0.21f, 0.23f, 0.26f, 1.0f};
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogDensity = 0.01f;
}

}  // namespace eng
