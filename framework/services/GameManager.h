#pragma once
#include "engine/Action.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Reflection.h"
#include "engine/Routine.h"

namespace fw {

class CommonUI;

/// The app-level manager that lives for the whole run: keeps itself and its dialog layer across
/// scene loads, routes the back key, hands the logo's end on to sound and game, runs routines that
/// must outlive their caller, and owns the global pause and the quit policy.
class GameManager : public eng::Behaviour {
    DALGONA_COMPONENT(GameManager, eng::Behaviour)
  public:
    /// The live manager, or null.
    static GameManager* Instance();
    /// The live manager's pause flag (false without one).
    static bool Pause();
    /// Stores the flag and sets the time scale to 0 (true) or 1 (false).
    static void SetPause(bool value);
    /// Raised once the logo has ended and the sound state is restored. The live manager's own: its
    /// subscribers go with it. Without a manager, a detached action that nothing raises.
    static eng::Action<>& EndLogoScreenAction();
    /// Raised for a back key that no common dialog took (the live manager's, as above).
    static eng::Action<>& BackButtonAction();
    /// Starts a routine on the manager, so it keeps running when the caller's object goes inactive.
    static eng::RoutineHandle StartStaticRoutine(eng::Routine routine);
    /// Asks the engine to quit.
    static void QuitApplication();

    /// Claims Instance, survives loads, finds the dialog layer and subscribes to the logo's end.
    void Awake() override;
    /// Frees the manager's service slot.
    void OnDestroy() override;
    /// Reads the back key.
    void Update() override;
    /// Asks the dialog layer first, then raises BackButtonAction.
    void OnClickBackButton();
    /// The dialog layer found at creation.
    CommonUI* commonUI() const;

  private:
    void EndLogoScreen();
    /// The live manager's action, or a detached one after logging which was asked for.
    static eng::Action<>& LiveAction(eng::Action<> GameManager::*action, const char* operation);

    bool pause = false;
    eng::Action<> endLogoScreenAction;
    eng::Action<> backButtonAction;
    eng::Ref<CommonUI> commonUIRef;
};

}  // namespace fw
