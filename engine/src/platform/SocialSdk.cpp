#include "engine/platform/SocialSdk.h"

#include <string>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

namespace eng {

namespace {
std::unique_ptr<SocialSdk>& Slot() {
    static std::unique_ptr<SocialSdk> sdk = std::make_unique<DesktopSocialSdk>();
    return sdk;
}
}  // namespace

SocialSdk& SocialSdk::Current() {
    return *Slot();
}

// Null restores the desktop version, so Current can dereference the slot. References from Current
// die with the replaced object.
void SocialSdk::SetCurrent(std::unique_ptr<SocialSdk> sdk) {
    Slot() = sdk ? std::move(sdk) : std::make_unique<DesktopSocialSdk>();
}

void DesktopSocialSdk::Init(std::function<void()> initComplete, std::function<void(bool)> visibility) {
    initialized = true;
    // Stored before initComplete runs, so the callback can already rely on it.
    visibilityHandler = std::move(visibility);
    if (initComplete) initComplete();
}

void DesktopSocialSdk::ActivateApp() {
    const int count = PlayerPrefs::GetInt(kActivationsKey, 0) + 1;
    PlayerPrefs::SetInt(kActivationsKey, count);
    Log::Info("SocialSdk: app activation " + std::to_string(count));
}

void DesktopSocialSdk::WindowFocusChanged(bool focused) {
    if (visibilityHandler) visibilityHandler(focused);
}

}  // namespace eng
