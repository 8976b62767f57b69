#pragma once
#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Reflection.h"

namespace eng {
class GameObject;
class Image;
}  // namespace eng

namespace fw {

/// One star of the rating box: tinted and without its outline while lit.
class RateStar : public eng::Behaviour {
    DALGONA_COMPONENT(RateStar, eng::Behaviour)
  public:
    /// Tint of an unlit star.
    glm::vec4 normalColor{0.8f, 0.8f, 0.8f, 1.0f};
    /// Tint of a lit star.
    glm::vec4 rateColor{1.0f, 0.8f, 0.2f, 1.0f};
    /// Outline shown only while the star is unlit.
    eng::Ref<eng::GameObject> border;

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<RateStar>& f);

    /// Lights (true) or unlights the star.
    void Rate(bool value);
    /// True while the star is lit.
    bool rate() const { return lit; }

    /// Takes the star's own image.
    void Awake() override;
    /// Starts unlit.
    void Start() override;

  private:
    eng::Ref<eng::Image> image;
    bool lit = false;
};

}  // namespace fw
