/*
 * Links a button to a screen chosen by name. Awake attaches the click handler, and each click
 * looks up the enclosing BaseUI and asks it for the screen.
 */
#include "framework/ui/ShowScreenButton.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "framework/ui/BaseUI.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(ShowScreenButton)

void ShowScreenButton::Describe(eng::Fields<ShowScreenButton>& f) {
    f.Field("screenName", &ShowScreenButton::screenName);
}

void ShowScreenButton::Awake() {
    if (auto* b = GetComponent<eng::Button>())
        b->onClick.Add([this] { OnClick(); }, this);
    else
        eng::Log::Warning("ShowScreenButton: needs a Button on the same object. (" + name() + ")");
}

void ShowScreenButton::OnClick() {
    BaseUI* ui = gameObject()->GetComponentInParent<BaseUI>();
    // A missing UI root and an unknown name both end as null, so they share the warning below.
    BaseScreen* screen = ui ? ui->FindScreen(screenName) : nullptr;
    if (!screen) {
        eng::Log::Warning("ShowScreenButton: no screen named " + screenName + ". (" + name() + ")");
        return;
    }
    screen->Show();
}

}  // namespace fw
