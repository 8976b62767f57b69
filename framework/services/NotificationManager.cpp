/*
 * Defines the component for the engine and adds no behaviour.
 */
#include "framework/services/NotificationManager.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(NotificationManager)

}  // namespace fw
