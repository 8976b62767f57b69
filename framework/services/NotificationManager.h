#pragma once
#include "engine/Behaviour.h"
#include "engine/Reflection.h"

namespace fw {

/// The place of the app's local notifications in the scene; this game schedules none.
class NotificationManager : public eng::Behaviour {
    DALGONA_COMPONENT(NotificationManager, eng::Behaviour)
};

}  // namespace fw
