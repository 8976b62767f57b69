#include "framework/services/FacebookManager.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/platform/SocialSdk.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(FacebookManager)

void FacebookManager::Awake() {
    eng::SocialSdk& sdk = eng::SocialSdk::Current();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        return;
    }
    // Static handlers: the SDK may call them after this scene, and this component, are gone.
    sdk.Init([] { InitCallback(); }, [](bool shown) { OnHideUnity(shown); });
}

void FacebookManager::InitCallback() {
    eng::SocialSdk& sdk = eng::SocialSdk::Current();
    if (sdk.IsInitialized())
        sdk.ActivateApp();
    else
        eng::Log::Info("Failed to Initialize the Facebook SDK");
}

// Deliberately the time scale alone: the game manager's pause flag belongs to the game's own pause.
void FacebookManager::OnHideUnity(bool gameShown) {
    eng::Time::SetTimeScale(gameShown ? 1.0f : 0.0f);
}

}  // namespace fw
