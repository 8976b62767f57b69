#pragma once
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Reflection.h"

namespace fw {

/// Starts the social network's SDK with the game scene, reports each app activation to it, and
/// stops scaled time while the SDK's own interface covers the game.
class FacebookManager : public eng::Behaviour {
    DALGONA_COMPONENT(FacebookManager, eng::Behaviour)
  public:
    /// Activates at once when the SDK is up already (the scene was loaded again), else starts it.
    void Awake() override;

  private:
    /// Runs when the SDK's initialisation ends: activates, or logs that it failed.
    static void InitCallback();
    /// The SDK's interface gave the screen back (true) or took it (false).
    static void OnHideUnity(bool gameShown);
};

}  // namespace fw
