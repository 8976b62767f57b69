#pragma once
#include "engine/Behaviour.h"
#include "engine/Reflection.h"

namespace fw {

/// A full-screen panel on the root of its own template; its UI root builds, initialises and routes it.
class BaseScreen : public eng::Behaviour {
    DALGONA_COMPONENT(BaseScreen, eng::Behaviour)
  public:
    /// One-time set-up, called by the UI root while the screen is still active.
    virtual void Init() = 0;
    /// Makes the screen visible (every screen activates its own object here).
    virtual void Show() = 0;
    /// Hides the screen; by default deactivates its own object.
    virtual void Hide();
    /// The screen's answer to the back key when it is the top-most active screen.
    virtual void OnClickBackButton() = 0;
};

}  // namespace fw
