#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/Reflection.h"

namespace fw {

/// Opens a screen of the enclosing UI root when the button on the same object is clicked; lets a
/// scene add a screen to a menu without code (a settings button on a title screen, say).
class ShowScreenButton : public eng::Behaviour {
    DALGONA_COMPONENT(ShowScreenButton, eng::Behaviour)
  public:
    /// Class name of the screen to show ("SettingsScreen").
    std::string screenName;
    /// Lists the scene-set fields.
    static void Describe(eng::Fields<ShowScreenButton>& f);
    void Awake() override;

  private:
    void OnClick();
};

}  // namespace fw
