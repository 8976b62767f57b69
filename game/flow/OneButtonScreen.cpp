#include "game/flow/OneButtonScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/pricking/RoundTimeline.h"

namespace game {

DALGONA_DEFINE_COMPONENT(OneButtonScreen)

void OneButtonScreen::Describe(eng::Fields<OneButtonScreen>& f) {
    f.Field("coveredText", &OneButtonScreen::coveredText);
}

std::string OneButtonScreen::CoveredText(float fraction) {
    const float percent = std::clamp(fraction, 0.0f, 1.0f) * 100.0f;
    const float bound = RoundTimeline::kWinFraction * 100.0f;
    // Rounded down, so that a loss never reads as more than it was; a win just over the bound shows
    // its tenth, at least one tenth over, so that it never reads as the bound itself.
    const float whole = std::floor(percent);
    char buf[32];
    if (whole == std::floor(bound) && percent > bound)
        std::snprintf(buf, sizeof buf, "Covered %.1f %%",
                      std::max(std::floor(percent * 10.0f) / 10.0f, bound + 0.1f));
    else
        std::snprintf(buf, sizeof buf, "Covered %d %%", int(whole));
    return buf;
}

void OneButtonScreen::ShowCovered(float fraction) {
    if (eng::Text* t = coveredText.Get()) t->text = CoveredText(fraction);
}

void OneButtonScreen::Show() {
    gameObject()->SetActive(true);
}

void OneButtonScreen::Bind(eng::Button* button, eng::Action<>& action) {
    if (!button) {
        eng::Log::Warning("Screen: its button is not set. (" + name() + ")");
        return;
    }
    button->onClick.Add([&action] { action.Invoke(); }, this);
}

}  // namespace game
