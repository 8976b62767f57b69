#pragma once
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Reflection.h"

namespace fw {

/// What the app needs to know about, or ask of, the device. So far: the vibration choice and vibrating.
class DeviceManager : public eng::Behaviour {
    DALGONA_COMPONENT(DeviceManager, eng::Behaviour)
public:
    /// The live manager, or null.
    static DeviceManager* Instance() { return instance.Get(); }

    /// True only when the stored "UseVibrate" is exactly 1 (the default).
    static bool UseVibrate();
    /// Stores the vibration choice as 1 or 0.
    static void SetUseVibrate(bool value);
    /// Vibrates for that many milliseconds when the player wants vibration.
    static void Vibrate(std::int64_t millisec = 300);

    void Awake() override;
    void OnDestroy() override;

private:
    static eng::Ref<DeviceManager> instance;
};

}  // namespace fw
