/*
 * Passes on the scale factor that the engine's Screen reports.
 */
#include "framework/services/DeviceDisplay.h"

#include "engine/Screen.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(DeviceDisplay)

int DeviceDisplay::scaleFactor() {
    return eng::Screen::scaleFactor();
}

}  // namespace fw
