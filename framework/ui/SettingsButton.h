#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/Action.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Reflection.h"

namespace eng {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace eng

namespace fw {

/// An icon-and-caption button that code fills in: settings rows, menu entries.
class SettingsButton : public eng::Behaviour {
    DALGONA_COMPONENT(SettingsButton, eng::Behaviour)
  public:
    /// The icon.
    eng::Ref<eng::Image> iconImage;
    /// The caption.
    eng::Ref<eng::Text> nameText;
    /// The clickable part.
    eng::Ref<eng::Button> button;

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<SettingsButton>& f);

    /// Sets caption and icon with their tints and adds the click handler to the button's listeners.
    void Init(const std::string& name, std::shared_ptr<eng::Sprite> icon, eng::Action<> clickAction,
              const glm::vec4& iconColor, const glm::vec4& textColor);
    /// Replaces the icon.
    void SetIcon(std::shared_ptr<eng::Sprite> icon);
};

}  // namespace fw
