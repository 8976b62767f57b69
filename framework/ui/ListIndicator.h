#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Reflection.h"

namespace eng {
class GameObject;
class Image;
}  // namespace eng

namespace fw {

/// A row of page dots that marks the selected entry of a paged list.
class ListIndicator : public eng::Behaviour {
    DALGONA_COMPONENT(ListIndicator, eng::Behaviour)
  public:
    /// True: the dots are the images already placed under this object; false: Init makes them.
    bool UsePrepared = false;
    /// Template of one dot: an object with an image.
    eng::Ref<eng::GameObject> IndicatorObject;
    /// Tint of the selected dot.
    glm::vec4 selectedColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// Tint of the other dots.
    glm::vec4 deselectedColor{1.0f, 1.0f, 1.0f, 0.35f};

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<ListIndicator>& f);

    /// Makes that many dots from the template, unless the dots are prepared or exist already.
    void Init(int listNum);
    /// Selects a dot (0 <= index < listNum).
    void Show(int index);
    /// Selects the neighbour dot; stays on the first or last one at the ends.
    void Move(bool right);

    /// Takes the prepared dots.
    void Awake() override;

    /// Number of dots.
    int listNum() const { return count; }
    /// Index of the selected dot.
    int selectedIndex() const { return selected; }
    /// The dots, in order.
    const std::vector<eng::Ref<eng::Image>>& indicatorImages() const { return dots; }

  private:
    int count = 0;
    int selected = 0;
    std::vector<eng::Ref<eng::Image>> dots;
};

}  // namespace fw
