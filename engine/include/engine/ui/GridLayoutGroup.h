#pragma once
#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/ui/TextAnchor.h"

namespace eng {

/// Inner margins of a layout group, in canvas units.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    static void Describe(Fields<RectOffset>& f) {
        f.Field("left", &RectOffset::left)
            .Field("right", &RectOffset::right)
            .Field("top", &RectOffset::top)
            .Field("bottom", &RectOffset::bottom);
    }
};

/// Places the active children of its rectangle in a grid of equal cells, in child order, and sizes
/// them to the cell. Runs when enabled and every LateUpdate (before the frame's UI is collected).
class GridLayoutGroup : public Behaviour {
    DALGONA_COMPONENT(GridLayoutGroup, Behaviour)
  public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    RectOffset padding;
    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    static void Describe(Fields<GridLayoutGroup>& f) {
        f.Field("padding", &GridLayoutGroup::padding)
            .Field("cellSize", &GridLayoutGroup::cellSize)
            .Field("spacing", &GridLayoutGroup::spacing)
            .Field("startCorner", &GridLayoutGroup::startCorner)
            .Field("startAxis", &GridLayoutGroup::startAxis)
            .Field("childAlignment", &GridLayoutGroup::childAlignment)
            .Field("constraint", &GridLayoutGroup::constraint)
            .Field("constraintCount", &GridLayoutGroup::constraintCount);
    }

    /// Lays the children out now.
    void SetLayout();

    void OnEnable() override { SetLayout(); }
    void LateUpdate() override { SetLayout(); }
};

}  // namespace eng
