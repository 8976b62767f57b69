#pragma once
#include "engine/Action.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Reflection.h"
#include "engine/Routine.h"

namespace fw {

/// The splash shown when the app starts: it stays up for showTime seconds of real time (the game's
/// time scale does not hold it), then hides itself and raises DeactivateAction once.
class LogoScreen : public eng::Behaviour {
    DALGONA_COMPONENT(LogoScreen, eng::Behaviour)
  public:
    /// Seconds of real time the logo stays up.
    float showTime = 2.0f;

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<LogoScreen>& f) { f.Field("showTime", &LogoScreen::showTime); }

    /// The live logo screen, or null.
    static LogoScreen* Instance();
    /// True while the logo screen's object is active in the hierarchy.
    static bool Active();
    /// Runs once when the logo has hidden itself.
    eng::Action<> DeactivateAction;

    /// Claims Instance; a duplicate deactivates its object.
    void Awake() override;
    /// Starts the timer.
    void Start() override;
    /// Frees the logo's service slot.
    void OnDestroy() override;

  private:
    eng::Routine ShowRoutine();
};

}  // namespace fw
