#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Reflection.h"

namespace eng {
class GridLayoutGroup;
}

namespace fw {

/// Staggers the cells of a grid layout vertically per column: after every frame each cell's y is
/// rewritten from its row and the column's extra height, over what the grid computed. Place it after
/// the GridLayoutGroup on the same object, so that it acts after the grid's own layout.
class GridCellPositioner : public eng::Behaviour {
    DALGONA_COMPONENT(GridCellPositioner, eng::Behaviour)
  public:
    /// Vertical offset per column, in canvas units; one entry per column at least.
    std::vector<float> additionalHeight;

    static void Describe(eng::Fields<GridCellPositioner>& f) {
        f.Field("additionalHeight", &GridCellPositioner::additionalHeight);
    }

    void Awake() override;
    void LateUpdate() override;

  private:
    eng::GridLayoutGroup* gridLayoutGroup = nullptr;
    int constraintCount = 0;
    int childCount = 0;
    int colNum = 0, rowNum = 0;
    float baseHeight = 0;
    bool warned = false;
};

}  // namespace fw
