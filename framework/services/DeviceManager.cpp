#include "framework/services/DeviceManager.h"

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/SystemInfo.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(DeviceManager)

eng::Ref<DeviceManager> DeviceManager::instance;

bool DeviceManager::UseVibrate() { return eng::PlayerPrefs::GetInt("UseVibrate", 1) == 1; }

void DeviceManager::SetUseVibrate(bool value) { eng::PlayerPrefs::SetInt("UseVibrate", value ? 1 : 0); }

void DeviceManager::Vibrate(std::int64_t millisec) {
    if (UseVibrate()) eng::SystemInfo::Vibrate(millisec);
}

void DeviceManager::Awake() {
    if (instance && instance.Get() != this) {
        gameObject()->SetActive(false);
        return;
    }
    instance = this;
}

void DeviceManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

}  // namespace fw
