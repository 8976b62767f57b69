/*
 * Fills a reusable button with a caption, an icon, tints and a click action supplied by the
 * caller. Each of the three parts is optional, so a button without an icon or a caption still gets
 * the rest.
 */
#include "framework/ui/SettingsButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(SettingsButton)

void SettingsButton::Describe(eng::Fields<SettingsButton>& f) {
    f.Field("iconImage", &SettingsButton::iconImage)
        .Field("nameText", &SettingsButton::nameText)
        .Field("button", &SettingsButton::button);
}

void SettingsButton::Init(const std::string& name, std::shared_ptr<eng::Sprite> icon,
                          eng::Action<> clickAction, const glm::vec4& iconColor, const glm::vec4& textColor) {
    if (eng::Image* image = iconImage.Get()) {
        image->sprite = std::move(icon);
        image->color = iconColor;
    }
    if (eng::Text* text = nameText.Get()) {
        text->text = name;
        text->color = textColor;
    }
    // The handler captures its own copy of the action, because the parameter is gone by the time a
    // click arrives. Every Init call adds another listener.
    if (eng::Button* b = button.Get()) b->onClick.Add([clickAction] { clickAction.Invoke(); }, this);
}

void SettingsButton::SetIcon(std::shared_ptr<eng::Sprite> icon) {
    if (eng::Image* image = iconImage.Get()) image->sprite = std::move(icon);
}

}  // namespace fw
